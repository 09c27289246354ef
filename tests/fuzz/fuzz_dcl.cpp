// PKWARE DCL decoder on hostile streams. Properties: no crash or sanitizer report; what
// decodes compresses again (both modes) and decodes back to the same bytes.
#include "FuzzSupport.h"
#include "platform/dcl/Dcl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::silence();
    if (size > 1 << 16)
        return 0;
    QByteArray out;
    if (platform::dcl::explode(fuzz::bytes(data, size), out) != platform::dcl::Ok)
        return 0;
    if (out.size() > 1 << 20)
        return 0;
    for (auto mode : {platform::dcl::Mode::Ascii, platform::dcl::Mode::Binary}) {
        QByteArray packed, back;
        QZ_FUZZ_CHECK(platform::dcl::implode(out, packed, mode) == platform::dcl::Ok);
        QZ_FUZZ_CHECK(platform::dcl::explode(packed, back) == platform::dcl::Ok);
        QZ_FUZZ_CHECK(back == out);
    }
    return 0;
}

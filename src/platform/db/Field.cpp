#include "platform/db/Field.h"

#include "platform/db/EngineErrors.h"

namespace platform::db {

const runtime::Variant &Field::value() const
{
    if (!m_current)
        raiseEngine(engine::NoCurrentRecord);
    return m_value;
}

QString Field::text() const
{
    const runtime::Variant &v = value();
    return v.isNull() ? QString() : v.toString();
}

} // namespace platform::db

/*
 * Compresses and expands byte streams made of literals and back-references, written with fixed
 * prefix codes. A stream is a mode byte, a dictionary byte, the tokens, and a reserved length that
 * ends it. Imploder and Exploder do the work over a shared, read-only Tables, pulling input
 * through a Reader and pushing output through a Writer. The buffer, device and file functions are
 * wrappers that supply those two callbacks and adapt the status.
 */
#include "Dcl.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace platform::dcl {

namespace {

constexpr int kMinMatch = 2;
// One below the end length: the last length symbol reaches 264 + 255 = 519, and that top value is
// reserved.
constexpr int kMaxMatch = 518;
constexpr int kEndLength = 519; // the length that ends the stream
constexpr int kMaxCodeBits = 13;

// Code lengths of the three fixed codes, run-length packed: each byte is
// (repeat count - 1) << 4 | code length, symbols in order.
constexpr uint8_t kLiteralRuns[] = {
    11, 124, 8,   7,   28,  7,   188, 13, 76, 4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,   8,   7,   6,   55,  8,  23, 24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,   11,  9,   6,   7,   22, 7,  11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,   38,  5,   38,  5,   11, 7,  5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
constexpr uint8_t kLengthRuns[] = {2, 35, 36, 53, 38, 23};
constexpr uint8_t kDistanceRuns[] = {2, 20, 53, 230, 247, 151, 248};

// Length symbols: base length and number of extra bits.
constexpr uint16_t kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
// A symbol covers its base up to base + 2^extra - 1: base 12 with 2 extra bits takes lengths 12 to
// 15. Symbol 0 stands for length 3 and symbol 1 for length 2, so the bases are not in ascending
// order.
constexpr uint8_t kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

// A code ready to be OR-ed into a bit accumulator. Length 0 marks a symbol without a code.
struct Code
{
    uint16_t bits = 0; // in stream order: the first bit sent is bit 0
    uint8_t length = 0;
};

// Unpacks runs into one code length per symbol; a byte 0x47, for instance, gives five symbols of
// length 7. Symbols that no run reaches keep length 0, and runs going past N are cut off.
template <size_t N> std::array<uint8_t, N> expandRuns(const uint8_t *runs, size_t count)
{
    std::array<uint8_t, N> lengths{};
    size_t symbol = 0;
    for (size_t i = 0; i < count; ++i) {
        const int repeat = (runs[i] >> 4) + 1;
        for (int r = 0; r < repeat && symbol < N; ++r)
            lengths[symbol++] = runs[i] & 15;
    }
    return lengths;
}

// Mirrors the lowest `length` bits: 110 with length 3 becomes 011.
unsigned reverseBits(unsigned value, int length)
{
    unsigned result = 0;
    for (int i = 0; i < length; ++i) {
        result = (result << 1) | (value & 1);
        value >>= 1;
    }
    return result;
}

// Canonical code (shorter codes first, symbol order within a length), sent most
// significant bit first and inverted, which is how the format stores its codes.
template <size_t N> std::array<Code, N> buildCodes(const std::array<uint8_t, N> &lengths)
{
    int count[kMaxCodeBits + 2] = {};
    for (uint8_t len : lengths)
        ++count[len];
    // Symbols without a code must not shift the first code of length 1.
    count[0] = 0;
    unsigned next[kMaxCodeBits + 2] = {};
    unsigned code = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        // The first code of a length follows the last one of the length before, with a zero
        // appended. Lengths {1, 2, 2} give 0, 10 and 11.
        code = (code + count[len - 1]) << 1;
        next[len] = code;
    }
    std::array<Code, N> codes{};
    for (size_t s = 0; s < N; ++s) {
        const int len = lengths[s];
        if (len == 0)
            continue;
        const unsigned canonical = next[len]++;
        // The mask drops the high bits that the inversion set. Continuing with lengths {1, 2, 2},
        // the canonical 10 inverts to 01 and is stored reversed as binary 10, so that 0 is sent
        // first and then 1.
        const unsigned inverted = ~canonical & ((1u << len) - 1);
        codes[s] = {uint16_t(reverseBits(inverted, len)), uint8_t(len)};
    }
    return codes;
}

// Decoding table: indexed by the next `Bits` bits of the stream, gives the symbol and its
// code length (0 = no such code).
template <int Bits> struct DecodeTable
{
    std::array<uint16_t, (1u << Bits)> symbol{};
    std::array<uint8_t, (1u << Bits)> length{};

    template <size_t N> void fill(const std::array<Code, N> &codes)
    {
        for (size_t s = 0; s < N; ++s) {
            const Code c = codes[s];
            if (c.length == 0)
                continue;
            // A code shorter than Bits owns all the indexes whose low bits equal it, whatever
            // follows it in the stream: a 2-bit code fills 64 slots of an 8-bit table. Bits must
            // be at least the longest code length, or the shift count would be negative.
            for (unsigned high = 0; high < (1u << (Bits - c.length)); ++high) {
                const unsigned index = c.bits | (high << c.length);
                symbol[index] = uint16_t(s);
                length[index] = c.length;
            }
        }
    }
};

// The codes in both directions: by symbol for the encoder, by upcoming bits for the decoder.
// Compression and expansion agree because both are derived from the same lengths.
struct Tables
{
    std::array<Code, 256> literal;
    std::array<Code, 16> length;
    std::array<Code, 64> distance;
    DecodeTable<kMaxCodeBits> literalDecode;
    DecodeTable<7> lengthDecode;
    DecodeTable<8> distanceDecode;
    // Encoder: symbol of each match length.
    std::array<uint8_t, kEndLength + 1> lengthSymbol{};

    Tables()
    {
        literal = buildCodes(expandRuns<256>(kLiteralRuns, sizeof kLiteralRuns));
        length = buildCodes(expandRuns<16>(kLengthRuns, sizeof kLengthRuns));
        distance = buildCodes(expandRuns<64>(kDistanceRuns, sizeof kDistanceRuns));
        literalDecode.fill(literal);
        lengthDecode.fill(length);
        distanceDecode.fill(distance);
        // Inverts the base and extra tables into a direct lookup from length to symbol. Entries 0
        // and 1 stay 0 without meaning, since the lengths sent run from 2 to 519.
        for (int s = 0; s < 16; ++s) {
            const int first = kLengthBase[s];
            const int last = first + (1 << kLengthExtra[s]) - 1;
            for (int len = first; len <= last && len <= kEndLength; ++len)
                lengthSymbol[len] = uint8_t(s);
        }
    }
};

// Built on first use; the language makes that initialisation happen once even with several
// threads, and afterwards the tables are only read.
const Tables &tables()
{
    static const Tables instance;
    return instance;
}

// The number of low distance bits sent uncoded, such that 64 << bits is the dictionary size: 64 <<
// 4 = 1024. The callers turn 0 into InvalidDictionarySize.
int dictionaryBits(int dictionarySize)
{
    switch (dictionarySize) {
    case kDictionary1024:
        return 4;
    case kDictionary2048:
        return 5;
    case kDictionary4096:
        return 6;
    default:
        return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Compression

constexpr int kChunk = 1 << 20; // input read per refill
constexpr int kHistory = 4096;  // largest dictionary
constexpr int kBlock = 4096;    // positions sent between refills
constexpr int kPad = 16;        // zeroed bytes after the data for wide compares
constexpr int kHashBits = 15;
constexpr int kChainMask = 8191; // > largest distance, so chains never alias
constexpr int kMaxChain = 64;    // candidates tried per position

// Packs bits into bytes, the first bit sent in the lowest place. Between calls fewer than 32 bits
// are pending, so another 32 fit in the 64-bit accumulator.
class BitWriter
{
public:
    explicit BitWriter(const Writer &output) : m_output(output) { m_buffer.reserve(kFlushAt + 64); }

    // Bits at or above `count` must be zero, because they would be OR-ed into what comes next.
    // With 30 bits pending, 9 more make 39: four bytes go to the buffer and 7 bits stay.
    void put(uint32_t bits, int count)
    {
        m_acc |= uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            const uint32_t word = uint32_t(m_acc);
            const size_t at = m_buffer.size();
            m_buffer.resize(at + 4);
            std::memcpy(m_buffer.data() + at, &word, 4); // little-endian machine
            m_acc >>= 32;
            m_count -= 32;
        }
    }

    void putByte(uint8_t byte) { put(byte, 8); }

    // Called between blocks rather than per token, so the buffer may grow past kFlushAt in the
    // meantime. False means the writer refused the data.
    bool flushIfFull() { return m_buffer.size() < kFlushAt || flush(); }

    // Pads the last byte with zero bits and hands everything over.
    bool finish()
    {
        // Up to 31 bits can be left over; they go out byte by byte, and the count is held at 0
        // when the last byte is partial.
        while (m_count > 0) {
            m_buffer.push_back(uint8_t(m_acc));
            m_acc >>= 8;
            m_count = std::max(0, m_count - 8);
        }
        return flush();
    }

private:
    static constexpr size_t kFlushAt = 1 << 16;

    // Skips the writer when there is nothing to give. The buffer is emptied even when the writer
    // refuses, as the run ends then anyway.
    bool flush()
    {
        if (m_buffer.empty())
            return true;
        const bool ok =
            m_output(reinterpret_cast<const char *>(m_buffer.data()), qint64(m_buffer.size()));
        m_buffer.clear();
        return ok;
    }

    // Only a reference: the Writer must outlive this object.
    const Writer &m_output;
    std::vector<uint8_t> m_buffer;
    uint64_t m_acc = 0;
    int m_count = 0;
};

// The search structures, all empty (-1). Each thread keeps one set between calls, and a
// call leaves it empty again by clearing the slots it used: a record of a few hundred
// bytes does not pay for clearing half a megabyte.
struct SearchTables
{
    // Positions in the buffer, -1 for none. `head` has the newest position for a four-byte hash
    // and `prev` the one before it, in the slot position & kChainMask; `last2` is indexed by the
    // two bytes themselves, `last3` by a hash of three.
    std::vector<int> head, prev, last2, last3;
    // Set while an Imploder on this thread holds the tables, so that a nested one takes its own.
    bool inUse = false;

    SearchTables()
        : head(size_t(1) << kHashBits, -1), prev(kChainMask + 1, -1), last2(65536, -1),
          last3(size_t(1) << kHashBits, -1)
    {}
    void clear()
    {
        for (auto *v : {&head, &prev, &last2, &last3})
            std::fill(v->begin(), v->end(), -1);
    }
};

constexpr int kWholeClearAt = 1 << 15; // positions beyond which clearing all is cheaper

// Hash chains over four-byte keys plus the nearest two- and three-byte repeats; the
// parse is greedy with one step of lookahead, and its choices are weighed in exact bits
// (the codes are fixed).
class Imploder
{
public:
    // `sizeHint`: the input's exact length when known (else -1), so that a short input
    // gets a buffer of its size.
    Imploder(const Reader &input, const Writer &output, Mode mode, int dictBits,
             qint64 sizeHint = -1)
        : m_input(input), m_out(output), m_mode(mode), m_dictBits(dictBits),
          m_window(64 << dictBits), m_t(tables()),
          m_capacity(sizeHint >= 0 && sizeHint < kHistory + kChunk ? int(sizeHint) + 1
                                                                   : kHistory + kChunk)
    {}

    // Hands the tables back on every way out of run(), including an exception from a reader or
    // writer. m_buffer still exists at this point, which the slot-by-slot clearing relies on.
    ~Imploder() { releaseSearch(); }

    // Writes the two header bytes, then alternates between sending a block and topping up the
    // buffer. Refilling starts once less than a block plus a longest match is left, so matches are
    // not cut short by the end of the data read so far while more input exists.
    int run()
    {
        try {
            // Not cleared: nothing past the data and its zeroed pad is ever read.
            m_buffer = std::make_unique_for_overwrite<uint8_t[]>(size_t(m_capacity + kPad));
            acquireSearch();
        } catch (const std::bad_alloc &) {
            return OutOfMemory;
        }
        buildCosts();

        m_out.putByte(uint8_t(m_mode));
        m_out.putByte(uint8_t(m_dictBits));

        int status = fill();
        while (status == Ok && !(m_pos >= m_end && m_eof)) {
            sendBlock();
            if (!m_out.flushIfFull())
                status = Aborted;
            else if (!m_eof && m_end - m_pos < kBlock + kMaxMatch + 2)
                status = fill();
        }
        if (status != Ok)
            return status;
        // The end mark is a length alone, with no distance after it.
        putMatchLength(kEndLength);
        return m_out.finish() ? Ok : Aborted;
    }

private:
    struct Match
    {
        int length = 0; // 0 = none
        int distance = 0;
    };

    // Prices in bits what the put methods send, flag bit included, so that the parse can compare
    // choices exactly. A literal in binary mode costs 1 + 8 = 9.
    void buildCosts()
    {
        for (int c = 0; c < 256; ++c)
            m_literalCost[c] = 1 + (m_mode == Mode::Ascii ? m_t.literal[size_t(c)].length : 8);
        for (int len = kMinMatch; len <= kMaxMatch; ++len) {
            const int s = m_t.lengthSymbol[size_t(len)];
            m_lengthCost[len] = 1 + m_t.length[size_t(s)].length + kLengthExtra[s];
        }
        for (int d = 1; d <= kHistory; ++d) {
            const int wide = (d - 1) >> m_dictBits;
            // Distances too far for the 6-bit symbol get 0 merely to stay inside the code table;
            // longestAt() never returns such a match, so that 0 is not used as a price. With 6 low
            // bits, distance 1000 gives 999 >> 6 = symbol 15.
            m_distanceCost[d] = wide < 64 ? m_t.distance[size_t(wide)].length + m_dictBits : 0;
            const int narrow = (d - 1) >> 2;
            m_distanceCost2[d] = narrow < 64 ? m_t.distance[size_t(narrow)].length + 2 : 0;
        }
    }

    // Length 2 has a price table of its own because its distance is sent with 2 low bits instead
    // of m_dictBits.
    int matchCost(const Match &m) const
    {
        return m_lengthCost[m.length] +
               (m.length == 2 ? m_distanceCost2[m.distance] : m_distanceCost[m.distance]);
    }

    // The bits needed to send the bytes from `from` up to, but not including, `to` as literals.
    int literalCost(int from, int to) const
    {
        int c = 0;
        for (int q = from; q < to; ++q)
            c += m_literalCost[m_buffer[size_t(q)]];
        return c;
    }

    void acquireSearch()
    {
        thread_local SearchTables kept;
        if (kept.inUse) { // a compression inside a reader or writer: tables of its own
            m_ownSearch = std::make_unique<SearchTables>();
            m_search = m_ownSearch.get();
        } else {
            kept.inUse = true;
            m_search = &kept;
        }
        // These stay valid for the whole run, since the vectors are changed in place and never
        // resized.
        m_head = m_search->head.data();
        m_prev = m_search->prev.data();
        m_last2 = m_search->last2.data();
        m_last3 = m_search->last3.data();
    }

    // Leaves the thread's tables empty: the slots of the positions inserted, or all of them
    // when the data moved or was refilled (the keys can no longer be read back).
    void releaseSearch()
    {
        // Tables of its own are simply freed with the object, and there is nothing to return if
        // acquiring them failed.
        if (!m_search || m_ownSearch)
            return;
        if (m_fills > 1 || m_inserted > kWholeClearAt) {
            m_search->clear();
        } else {
            // Reads each inserted position's bytes again to find the slots it used. Some slots
            // that insert() skipped near the end of the data are cleared too, which does no harm.
            for (int p = 0; p < m_inserted; ++p) {
                const uint32_t v = load32(p);
                m_last2[v & 0xFFFF] = -1;
                m_last3[hash(v & 0xFFFFFF)] = -1;
                m_head[hash(v)] = -1;
                m_prev[size_t(p & kChainMask)] = -1;
            }
        }
        m_search->inUse = false;
        m_search = nullptr;
    }

    // Moves the history still in reach to the front and reads more input. The move is a
    // multiple of the chain size, so chain slots keep their positions.
    int fill()
    {
        ++m_fills;
        // Rounded down to a multiple of 8192, so more than the 4096 bytes of history may stay.
        // With m_pos at 1000000, keepFrom is 991232 and m_pos becomes 8768.
        const int keepFrom = std::max(0, m_pos - kHistory) & ~kChainMask;
        if (keepFrom > 0) {
            std::memmove(m_buffer.get(), m_buffer.get() + keepFrom, size_t(m_end - keepFrom));
            m_pos -= keepFrom;
            m_end -= keepFrom;
            m_inserted -= keepFrom;
            // Stored positions move with the data, and those that pointed into the dropped part
            // become -1, which also ends the chains there.
            for (auto *v : {&m_search->head, &m_search->prev, &m_search->last2, &m_search->last3})
                for (int &p : *v)
                    p = p >= keepFrom ? p - keepFrom : -1;
        }
        // A reader may return fewer bytes than asked for, so reading goes on until the buffer is
        // full or a read returns 0.
        while (!m_eof && m_end < kHistory + kChunk) {
            if (m_end == m_capacity) {
                // More than the input was said to hold: the whole buffer after all.
                auto wider =
                    std::make_unique_for_overwrite<uint8_t[]>(size_t(kHistory + kChunk + kPad));
                std::memcpy(wider.get(), m_buffer.get(), size_t(m_end));
                m_buffer = std::move(wider);
                m_capacity = kHistory + kChunk;
            }
            const qint64 got = m_input(reinterpret_cast<char *>(m_buffer.get() + m_end),
                                       qint64(m_capacity - m_end));
            if (got < 0)
                return ReadFailed;
            if (got == 0)
                m_eof = true;
            m_end += int(got);
        }
        // Repeated after each refill because the end moved. load32() on the last byte reads three
        // bytes past the data, and the zeros make its keys the same when releaseSearch() computes
        // them again.
        std::memset(m_buffer.get() + m_end, 0, kPad);
        return Ok;
    }

    // Multiplicative hash; the top kHashBits bits of the 32-bit product are kept, as they depend
    // on the most input bits.
    static uint32_t hash(uint32_t v) { return (v * 2654435761u) >> (32 - kHashBits); }

    uint32_t load32(int p) const
    {
        uint32_t v;
        std::memcpy(&v, m_buffer.get() + p, 4); // little-endian machine
        return v;
    }

    // Enters a position under each key whose bytes all lie within the data, so that pad zeros are
    // never offered as a match. `v` must be load32(p).
    void insert(int p, uint32_t v)
    {
        if (p + 1 < m_end)
            m_last2[v & 0xFFFF] = p;
        if (p + 2 < m_end)
            m_last3[hash(v & 0xFFFFFF)] = p;
        if (p + 3 < m_end) {
            const uint32_t h = hash(v);
            // The old head must be saved before it is replaced, or the chain behind it would be
            // lost.
            m_prev[size_t(p & kChainMask)] = m_head[h];
            m_head[h] = p;
        }
    }

    // Enters the positions a match jumped over, so later searches can find them. It starts at
    // m_inserted because the lookahead may already have entered some: a position entered twice
    // could become its own predecessor and make the chain a loop.
    void insertUpTo(int upTo)
    {
        for (int p = m_inserted; p < upTo; ++p)
            insert(p, load32(p));
        m_inserted = std::max(m_inserted, upTo);
    }

    // The number of equal leading bytes, at most `limit`; it reads nothing beyond the limit.
    static int matchLength(const uint8_t *a, const uint8_t *b, int limit)
    {
        int len = 0;
        while (len + 8 <= limit) {
            uint64_t x, y;
            std::memcpy(&x, a + len, 8);
            std::memcpy(&y, b + len, 8);
            // On a little-endian machine the lowest differing bit lies in the first differing
            // byte: bit 21 means byte 21 >> 3 = 2, so two more bytes match.
            if (const uint64_t diff = x ^ y)
                return len + (__builtin_ctzll(diff) >> 3);
            len += 8;
        }
        while (len < limit && a[len] == b[len])
            ++len;
        return len;
    }

    // The longest match at `p`, the nearest of equal ones; inserts `p` when it is next.
    Match longestAt(int p)
    {
        // Starts at length 1, so a candidate has to reach at least 2 to count, and the chain
        // walk's first quick test looks at the second byte.
        Match best{1, 0};
        const int limit = std::min(kMaxMatch, m_end - p);
        const uint32_t v = load32(p);
        if (limit >= kMinMatch) {
            const uint8_t *here = m_buffer.get() + p;
            // A position searched a second time sees itself and later ones: skip those.
            const int q2 = m_last2[v & 0xFFFF];
            // A two-byte match is sent with 2 low distance bits, so it reaches only 64 << 2 = 256
            // back.
            if (q2 >= 0 && q2 < p && p - q2 <= 256)
                best = {2, p - q2};
            const int q3 = limit >= 3 ? m_last3[hash(v & 0xFFFFFF)] : -1;
            if (q3 >= 0 && q3 < p && p - q3 <= m_window) {
                // Hashed keys: a candidate may share fewer bytes, and two bytes from
                // this far back cannot be sent.
                const int len = matchLength(here, m_buffer.get() + q3, limit);
                if (len > best.length && len >= 3)
                    best = {len, p - q3};
            }
            if (limit >= 4 && best.length < limit) {
                int cand = m_head[hash(v)];
                // Chains run from newer to older positions, so this skips p itself and any later
                // ones already entered by the lookahead.
                while (cand >= p)
                    cand = m_prev[size_t(cand & kChainMask)];
                // Going back only gets farther away, so the first candidate outside the window
                // ends the walk. kMaxChain bounds the time spent on very repetitive data.
                for (int chain = kMaxChain; cand >= 0 && p - cand <= m_window && chain > 0;
                     --chain) {
                    const uint8_t *there = m_buffer.get() + cand;
                    // A candidate can only beat the best if it also matches at the byte just after
                    // the best's length; this cheap test spares most full compares.
                    if (there[best.length] == here[best.length]) {
                        const int len = matchLength(here, there, limit);
                        if (len > best.length && len >= 3) {
                            best = {len, p - cand};
                            // Nothing can be longer than the limit, and older candidates would
                            // only be farther away.
                            if (len >= limit)
                                break;
                        }
                    }
                    cand = m_prev[size_t(cand & kChainMask)];
                }
            }
        }
        // Done after the search, so p does not find itself. The test keeps a position searched
        // twice from being entered twice.
        if (p >= m_inserted) {
            insert(p, v);
            m_inserted = p + 1;
        }
        if (best.length < kMinMatch)
            return {};
        // Two bytes far back cost more as a match than as literals.
        if (best.length == 2 && matchCost(best) >= literalCost(p, p + 2))
            return {};
        return best;
    }

    // Sends the tokens of the next block. A literal goes first when the next position has
    // a longer match and that way costs fewer bits (counting the bytes one way covers and
    // the other not as literals).
    void sendBlock()
    {
        // Only the start of a token is bounded by this; the last match may run past it, and m_pos
        // then starts beyond the block.
        const int stopAt = std::min(m_pos + kBlock, m_end);
        int p = m_pos;
        // When m_pos is already in the search structures, the last block searched it, so its
        // result is reused. A match holds a distance, not a position, so it stays right even if
        // fill() moved the data in between.
        Match here = m_inserted > p ? m_pending : longestAt(p);
        while (p < stopAt) {
            if (here.length == 0) {
                putLiteral(m_buffer[size_t(p)]);
                ++p;
                here = p < m_end ? longestAt(p) : Match{};
                continue;
            }
            if (p + 1 < m_end) {
                const Match next = longestAt(p + 1);
                if (next.length > here.length) {
                    // Both ways are priced up to the same end. With 3 bytes matching here and 6 at
                    // the next position, end is p + 7: matching now pays for four more literals,
                    // waiting pays for one literal and the longer match.
                    const int end = p + 1 + next.length;
                    const int now = matchCost(here) + literalCost(p + here.length, end);
                    const int later = m_literalCost[m_buffer[size_t(p)]] + matchCost(next);
                    if (later < now) {
                        putLiteral(m_buffer[size_t(p)]);
                        ++p;
                        // The longer match becomes the current one and is itself weighed against
                        // the position after it, so a run of ever better matches can be put off
                        // several times.
                        here = next;
                        continue;
                    }
                }
            }
            putMatch(here.length, here.distance);
            p += here.length;
            // Must come before the next search, which would otherwise miss repeats that start
            // inside the match just sent.
            insertUpTo(p);
            here = p < m_end ? longestAt(p) : Match{};
        }
        m_pos = p;
        m_pending = here; // already searched: the next block starts with it
    }

    // The flag bit of a literal is 0, which the shift by one leaves in the lowest place. ASCII
    // mode sends the fixed code, binary mode the plain 8 bits.
    void putLiteral(uint8_t c)
    {
        if (m_mode == Mode::Ascii) {
            const Code code = m_t.literal[c];
            m_out.put(uint32_t(code.bits) << 1, code.length + 1);
        } else {
            m_out.put(uint32_t(c) << 1, 9);
        }
    }

    // Sends the flag bit 1, the length code and then the extra bits, at most 1 + 7 + 8 = 16 bits.
    // Length 13 uses the symbol with base 12 and sends 1 in its 2 extra bits.
    void putMatchLength(int len)
    {
        const int s = m_t.lengthSymbol[size_t(len)];
        const Code code = m_t.length[size_t(s)];
        const uint32_t extra = uint32_t(len - kLengthBase[s]);
        m_out.put((uint32_t(code.bits) << 1 | 1) | extra << (code.length + 1),
                  1 + code.length + kLengthExtra[s]);
    }

    // The distance less one is split into a coded high part and plain low bits. Distance 100 with
    // a 1024-byte dictionary is 99 = 6 * 16 + 3: the code of symbol 6, then 3 in four bits.
    void putMatch(int len, int dist)
    {
        Q_ASSERT(dist >= 1 && dist <= m_window && (len > 2 || dist <= 256));
        putMatchLength(len);
        const int low = len == 2 ? 2 : m_dictBits;
        const uint32_t d = uint32_t(dist - 1);
        const Code code = m_t.distance[d >> low];
        m_out.put(code.bits | (d & ((1u << low) - 1)) << code.length, code.length + low);
    }

    const Reader &m_input;
    BitWriter m_out;
    const Mode m_mode;
    const int m_dictBits;
    const int m_window;
    const Tables &m_t;

    std::unique_ptr<uint8_t[]> m_buffer;
    // For a known size n this starts at n + 1: the spare byte leaves room for the read that
    // returns 0 and reveals the end, without widening the buffer.
    int m_capacity; // bytes the buffer takes before its pad
    int m_fills = 0;
    int m_pos = 0;      // next position to send
    int m_end = 0;      // end of the data read
    int m_inserted = 0; // positions before this are in the search structures
    bool m_eof = false;
    // The match found at m_pos when the last block ended; it counts only while m_inserted is
    // beyond m_pos.
    Match m_pending;

    SearchTables *m_search = nullptr;
    std::unique_ptr<SearchTables> m_ownSearch;
    int *m_head = nullptr, *m_prev = nullptr, *m_last2 = nullptr, *m_last3 = nullptr;
    int m_literalCost[256] = {};
    int m_lengthCost[kMaxMatch + 1] = {};
    int m_distanceCost[kHistory + 1] = {};
    int m_distanceCost2[kHistory + 1] = {};
};

// ---------------------------------------------------------------------------------------
// Decompression

class Exploder
{
public:
    Exploder(const Reader &input, const Writer &output)
        : m_input(input), m_output(output), m_t(tables())
    {}

    // Reads and checks the two header bytes before decoding any token. An input of fewer than two
    // bytes is BadData, whereas a failing reader gives ReadFailed.
    int run()
    {
        try {
            m_in.resize(kInChunk + 8);
            m_out.resize(kOutSize + kSlack);
        } catch (const std::bad_alloc &) {
            return OutOfMemory;
        }
        if (!refillSlow())
            return ReadFailed;
        if (m_bits < 16)
            return BadData;
        const int literalMode = int(m_acc & 0xFF);
        const int dictBits = int((m_acc >> 8) & 0xFF);
        consume(16);
        if (literalMode > 1)
            return InvalidMode;
        if (dictBits < 4 || dictBits > 6)
            return InvalidDictionarySize;
        return decode(literalMode == 1, dictBits);
    }

private:
    static constexpr size_t kInChunk = 1 << 16;
    static constexpr size_t kOutSize = 1 << 18;
    // A token starts below kOutSize and writes at most 518 bytes, or 520 when copied in steps of
    // eight, so one check per token is enough to stay inside the buffer.
    static constexpr size_t kSlack = kMaxMatch + 16;

    // The callers compare n with m_bits first; m_bits must not go negative.
    void consume(int n)
    {
        m_acc >>= n;
        m_bits -= n;
    }

    // Keeps at least 57 bits in the accumulator while input lasts.
    bool refillSlow()
    {
        while (m_bits <= 56) {
            // Running out of input is not a failure here: it returns true with fewer bits, and the
            // decoder notices the shortage when a token needs more than m_bits.
            if (m_inPos == m_inEnd) {
                if (m_inputDone)
                    return true;
                const qint64 got = m_input(reinterpret_cast<char *>(m_in.data()), qint64(kInChunk));
                if (got < 0)
                    return false;
                if (got == 0) {
                    m_inputDone = true;
                    return true;
                }
                m_inPos = 0;
                m_inEnd = size_t(got);
            }
            m_acc |= uint64_t(m_in[m_inPos++]) << m_bits;
            m_bits += 8;
        }
        return true;
    }

    // Loads eight bytes at once when that many are left in the chunk, else goes byte by byte.
    // m_bits must be below 64 on entry; the token consumed between two refills sees to that.
    bool refill()
    {
        if (m_inEnd - m_inPos >= 8) {
            uint64_t word;
            std::memcpy(&word, m_in.data() + m_inPos, 8);
            m_acc |= word << m_bits;
            // Counts only the whole bytes that fit. With 20 bits held, (63 - 20) >> 3 = 5 bytes
            // are taken and 20 | 56 = 60 bits are held. The bits of the next byte that landed
            // above the count do no harm, as the same byte is OR-ed into the same place later.
            m_inPos += size_t(63 - m_bits) >> 3;
            m_bits |= 56;
            return true;
        }
        return refillSlow();
    }

    // Hands the output over but, unless `all` is set, keeps the last 4096 bytes at the front,
    // since later matches may copy from them. False means the writer refused.
    bool flushOutput(bool all)
    {
        const size_t keep = all ? 0 : std::min<size_t>(kHistory, m_outPos);
        const size_t give = m_outPos - keep;
        if (give > 0 && !m_output(reinterpret_cast<const char *>(m_out.data()), qint64(give)))
            return false;
        if (keep > 0)
            std::memmove(m_out.data(), m_out.data() + give, keep);
        m_outPos = keep;
        return true;
    }

    // Decodes tokens until the end length. The write position lives in the local `pos`, so
    // m_outPos has to be stored before a flush and read back after it.
    int decode(bool codedLiterals, int dictBits)
    {
        const auto &litSym = m_t.literalDecode.symbol;
        const auto &litLen = m_t.literalDecode.length;
        const auto &lenSym = m_t.lengthDecode.symbol;
        const auto &lenLen = m_t.lengthDecode.length;
        const auto &distSym = m_t.distanceDecode.symbol;
        const auto &distLen = m_t.distanceDecode.length;
        uint8_t *out = m_out.data();
        size_t pos = m_outPos;

        for (;;) {
            if (pos >= kOutSize) {
                m_outPos = pos;
                if (!flushOutput(false))
                    return Aborted;
                pos = m_outPos;
            }
            if (!refill())
                return ReadFailed;
            // The longest token needs 30 bits; with fewer left the stream must be ending.
            if (!(m_acc & 1)) {
                int used;
                unsigned value;
                if (codedLiterals) {
                    const unsigned index = unsigned(m_acc >> 1) & ((1u << kMaxCodeBits) - 1);
                    // An index without a code has table length 0, so `used` stays 1 and the stream
                    // is rejected.
                    used = 1 + litLen[index];
                    value = litSym[index];
                    if (used == 1)
                        return BadData;
                } else {
                    used = 9;
                    value = unsigned(m_acc >> 1) & 0xFF;
                }
                // After the input ends the accumulator is filled up with zeros, which can still
                // look like a code; this check refuses tokens that reach past the real bits.
                if (used > m_bits)
                    return BadData;
                consume(used);
                out[pos++] = uint8_t(value);
                continue;
            }
            const unsigned li = unsigned(m_acc >> 1) & 0x7F;
            const int lcode = lenLen[li];
            const int sym = lenSym[li];
            const int extra = kLengthExtra[sym];
            int used = 1 + lcode + extra;
            if (used > m_bits)
                return BadData;
            const int len = kLengthBase[sym] + int((m_acc >> (1 + lcode)) & ((1u << extra) - 1));
            consume(used);
            // Tested before any distance is read, because the end mark has none.
            if (len == kEndLength)
                break;
            const int low = len == 2 ? 2 : dictBits;
            const unsigned di = unsigned(m_acc) & 0xFF;
            const int dcode = distLen[di];
            used = dcode + low;
            if (used > m_bits)
                return BadData;
            // The reverse of putMatch(): symbol 6 with low bits 3 and a shift of 4 gives 6 * 16 +
            // 3 + 1 = 100.
            const size_t dist =
                (size_t(distSym[di]) << low) + size_t((m_acc >> dcode) & ((1u << low) - 1)) + 1;
            consume(used);
            // Before the start of the data (once data was handed over, a full
            // dictionary's worth of it stays in front of pos).
            if (dist > pos)
                return BadData;
            uint8_t *to = out + pos;
            const uint8_t *from = to - dist;
            // At a distance of 8 or more the eight bytes read are already final. The last step may
            // write up to 7 bytes beyond the match; they fall in the slack or are overwritten by
            // the next token.
            if (dist >= 8) {
                for (int i = 0; i < len; i += 8)
                    std::memcpy(to + i, from + i, 8);
            } else if (dist == 1) {
                std::memset(to, *from, size_t(len));
            } else {
                // With distances 2 to 7 the source overlaps the bytes being written, so they must
                // go one by one: distance 2 and length 5 after "ab" gives "ababa".
                for (int i = 0; i < len; ++i)
                    to[i] = from[i];
            }
            pos += size_t(len);
        }
        m_outPos = pos;
        return flushOutput(true) ? Ok : Aborted;
    }

    const Reader &m_input;
    const Writer &m_output;
    const Tables &m_t;
    std::vector<uint8_t> m_in;
    size_t m_inPos = 0, m_inEnd = 0;
    bool m_inputDone = false;
    // The next bit of the stream is bit 0; m_bits tells how many bits from there on count as read.
    uint64_t m_acc = 0;
    int m_bits = 0;
    std::vector<uint8_t> m_out;
    size_t m_outPos = 0;
};

// Passes on the device's own results: negative for an error, 0 when nothing more can be read. The
// device must outlive the returned function.
Reader deviceReader(QIODevice &device)
{
    return [&device](char *buffer, qint64 size) { return device.read(buffer, size); };
}

// A short write counts as a refusal, which ends the run with Aborted.
Writer deviceWriter(QIODevice &device)
{
    return [&device](const char *data, qint64 size) { return device.write(data, size) == size; };
}

// The read position is kept inside the function object, so consecutive calls continue where the
// last one stopped. At the end n is 0, which the callers take as the end of input. The buffer is
// held by reference and must outlive the reader.
Reader bufferReader(const QByteArray &buffer)
{
    return [&buffer, at = qint64(0)](char *data, qint64 size) mutable {
        const qint64 n = std::min(size, qint64(buffer.size()) - at);
        std::memcpy(data, buffer.constData() + at, size_t(n));
        at += n;
        return n;
    };
}

Writer bufferWriter(QByteArray &buffer)
{
    return [&buffer](const char *data, qint64 size) {
        buffer.append(data, size);
        return true;
    };
}

} // namespace

// The input's length is unknown here, so the buffer is allocated at full size from the start.
int implode(const Reader &input, const Writer &output, Mode mode, int dictionarySize)
{
    const int bits = dictionaryBits(dictionarySize);
    if (bits == 0)
        return InvalidDictionarySize;
    if (mode != Mode::Binary && mode != Mode::Ascii)
        return InvalidMode;
    return Imploder(input, output, mode, bits).run();
}

namespace {

int implodeSized(const Reader &input, const Writer &output, Mode mode, int dictionarySize,
                 qint64 size)
{
    const int bits = dictionaryBits(dictionarySize);
    if (bits == 0)
        return InvalidDictionarySize;
    // An enum variable can hold a number that is none of its named values, so the mode is checked
    // here before it is written into the header.
    if (mode != Mode::Binary && mode != Mode::Ascii)
        return InvalidMode;
    return Imploder(input, output, mode, bits, size).run();
}

} // namespace

int explode(const Reader &input, const Writer &output)
{
    return Exploder(input, output).run();
}

// Collects into a local result, so `input` and `output` may be the same array: it is assigned only
// after the reading is over. On failure `output` is left empty rather than partly filled.
int implode(const QByteArray &input, QByteArray &output, Mode mode, int dictionarySize)
{
    QByteArray result;
    const int status =
        implodeSized(bufferReader(input), bufferWriter(result), mode, dictionarySize, input.size());
    output = status == Ok ? result : QByteArray();
    return status;
}

// As when imploding, the output is replaced only at the end and is empty unless the status is Ok.
int explode(const QByteArray &input, QByteArray &output)
{
    QByteArray result;
    const int status = explode(bufferReader(input), bufferWriter(result));
    output = status == Ok ? result : QByteArray();
    return status;
}

// The only writer here is the device's, so Aborted can only mean that a write failed. On an error
// the device may already hold part of the stream.
int implode(QIODevice &input, QIODevice &output, Mode mode, int dictionarySize)
{
    const int status = implode(deviceReader(input), deviceWriter(output), mode, dictionarySize);
    return status == Aborted ? WriteFailed : status;
}

int explode(QIODevice &input, QIODevice &output)
{
    const int status = explode(deviceReader(input), deviceWriter(output));
    return status == Aborted ? WriteFailed : status;
}

namespace {

// Opens both files, runs `work` on them and keeps the destination only when it returns Ok;
// otherwise the writing is cancelled and the status of `work` is passed on.
template <typename Work>
int fileToFile(const QString &source, const QString &destination, Work work)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return SourceNotOpened;
    platform::AtomicFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return DestinationNotCreated;
    const int status = work(in, out);
    // Closed before the commit, so that no handle on the source is left open if both paths name
    // the same file.
    in.close();
    if (status != Ok) {
        out.cancelWriting();
        return status;
    }
    return out.commit() ? Ok : WriteFailed;
}

} // namespace

int implodeFile(const QString &source, const QString &destination, Mode mode, int dictionarySize)
{
    // The arguments select the QIODevice overload, so a failed write arrives as WriteFailed and
    // not as Aborted.
    return fileToFile(source, destination, [&](QIODevice &in, QIODevice &out) {
        return implode(in, out, mode, dictionarySize);
    });
}

int explodeFile(const QString &source, const QString &destination)
{
    return fileToFile(source, destination,
                      [](QIODevice &in, QIODevice &out) { return explode(in, out); });
}

} // namespace platform::dcl

/*
 * Reads plain files through a sliding window over a file or a byte array. TextStream keeps that
 * window, sliding unread text to the front and growing only when a caller needs more contiguous
 * characters than it holds. PlainReader and PlainScan parse tags and text from the window. PassTo
 * moves the shared StreamState frontier through the root's children, recording where each section
 * first starts and keeping the canvas and ruler text. PassItems decides between refusing and
 * failing a list that passes the limit. StreamXmlDocument opens a file and checks its prolog, and
 * StreamedWhole checks the file from the frontier to its end.
 */
#include "XmlStream.h"

#include "platform/RegularFile.h"

#include <algorithm>
#include <cstring>

namespace modXML {
namespace {

// The references a plain text may hold, and what they stand for.
struct Reference {
    // Name includes the ';' and Length counts it: "amp;" has length 4.
    const char* Name;  // after '&', with its ';'
    std::size_t Length;
    char Value;
};
constexpr Reference kReferences[] = {
    {"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'}, {"apos;", 5, '\''}, {"quot;", 5, '"'}};
constexpr std::size_t kLongestReference = [] {
    std::size_t n = 0;
    for (const Reference& r : kReferences)
        n = std::max(n, r.Length);
    return n;
}();

// The reference at text (after its '&'), or nullptr.
const Reference* ReferenceAt(const char* text, std::size_t length)
{
    for (const Reference& r : kReferences) {
        // Length is checked before memcmp so the compare stays within the characters given.
        if (length >= r.Length && std::memcmp(text, r.Name, r.Length) == 0)
            return &r;
    }
    return nullptr;
}

// After the name at q: white space, then '>' (1) or "/>" (2); 0 for
// anything else. end: past the tag.
int TagEnd(const char* q, const char*& end)
{
    // A name character right after the matched name means a longer name. For example, "<Mesh2>"
    // tested for "Mesh" is no match.
    if (IsNameChar(*q))
        return 0;
    while (IsSpace(*q))
        ++q;
    if (*q == '>') {
        end = q + 1;
        return 1;
    }
    if (*q == '/' && q[1] == '>') {
        end = q + 2;
        return 2;
    }
    return 0;
}

// The name at q is name: past it, or nullptr.
const char* After(const char* q, const char* name)
{
    // Prefix match: the function returns the pointer just past name, or nullptr at the first
    // mismatch, including the '\0' that ends the window.
    while (*name && *q == *name) {
        ++q;
        ++name;
    }
    return *name ? nullptr : q;
}

// Checks elements of a plain file.
class PlainScan {
public:
    explicit PlainScan(TextStream& s) : S(s), P(s) {}

    // An optional declaration (as this program writes it, or naming UTF-8)
    // and the root's start tag.
    bool Prolog(std::string& root)
    {
        if (S.Peek() == '<' && S.Peek(1) == '?') {
            const char* p = S.Ensure(PlainReader::kTagRoom);
            const char* end = nullptr;
            // The declaration must be exactly one of these two forms. A declaration with any other
            // text, quoting or spacing fails the prolog.
            for (const char* d : {"<?xml version=\"1.0\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"}) {
                if (const char* q = After(p, d))
                    end = q;
            }
            if (!end)
                return false;
            S.Skip(std::size_t(end - p));
        }
        P.SkipSpace();
        // The root must be an open start tag; an empty root "<Root/>" is refused.
        return StartTag(root) == 1;
    }

    // The name of the element whose start tag comes next; false when none
    // does. Nothing is read.
    bool NextName(std::string& name)
    {
        const char* p = S.Ensure(PlainReader::kTagRoom);
        if (p[0] != '<' || !IsNameStart(p[1]))
            return false;
        const char* q = p + 2;
        while (IsNameChar(*q))
            ++q;
        name.assign(p + 1, q);
        return true;
    }

    // The element whose start tag comes next, checked whole.
    bool Element()
    {
        // Walks an element and all its descendants without recursion, keeping open names in Names
        // and Starts, at most kMaxDepth deep. For example, "<A><B>x</B></A>" runs like this: open
        // A, white text, then '<B' pushes A. Open B, its text "x" is followed by "</", so B's end
        // tag is matched. The inner loop then closes A and returns at depth 0.
        std::string name;
        std::size_t depth = 0;
        for (;;) {
            const int k = StartTag(name);
            if (k == 0)
                return false;
            if (k == 1) {
                bool white = false;
                bool plainField = false;
                if (!Text(white, plainField))
                    return false;
                // Text stops at a '<'. A '/' after it means this element holds text and ends here.
                if (S.Peek(1) == '/') {
                    if (!plainField || !P.EndTag(name.c_str()))
                        return false;
                } else {
                    // Non-white text before a child element is refused, as is nesting deeper than
                    // kMaxDepth.
                    if (!white || depth == kMaxDepth)
                        return false;
                    Starts[depth++] = Names.size();
                    // Each open name is stored '\0'-ended, so c_str() + Starts[d] reads as a whole
                    // name when its end tag is checked.
                    Names.append(name).push_back('\0');
                    continue;
                }
            }
            for (;;) {
                if (depth == 0)
                    return true;
                P.SkipSpace();
                // Between closing tags only white space and tags may come; anything else fails the
                // element.
                if (S.Peek() != '<')
                    return false;
                // A start tag here is a sibling inside the still-open parent, so the outer loop
                // reads it.
                if (S.Peek(1) != '/')
                    break;
                if (!P.EndTag(Names.c_str() + Starts[--depth]))
                    return false;
                Names.resize(Starts[depth]);
            }
        }
    }

private:
    static constexpr std::size_t kMaxDepth = 32;

    // A start tag of any name: 1 open, 2 empty, 0 none.
    int StartTag(std::string& name)
    {
        const char* p = S.Ensure(PlainReader::kTagRoom);
        if (p[0] != '<' || !IsNameStart(p[1]))
            return 0;
        const char* q = p + 2;
        while (IsNameChar(*q))
            ++q;
        name.assign(p + 1, q);
        const char* end = nullptr;
        const int k = TagEnd(q, end);
        // The window is passed over only when the tag ends properly; on 0 the stream is left where
        // it was.
        if (k)
            S.Skip(std::size_t(end - p));
        return k;
    }

    // The text up to the next tag, passed over: white is whether it is all
    // white space; plainField false when it holds a carriage return or
    // reference that a field may not (white space between elements may hold
    // carriage returns); false when it holds a '\0' or the file ends. The
    // text is given up as it goes, so that however long it takes no more
    // than the window.
    bool Text(bool& white, bool& plainField)
    {
        white = true;
        plainField = true;
        for (;;) {
            // Asking for one more than the longest reference lets a reference right after '&' be
            // seen whole whenever the file holds it.
            const char* t = S.Ensure(kLongestReference + 1);
            const std::size_t held = S.Held();
            // Nothing held means the file ended before any '<'.
            if (held == 0)
                return false;
            std::size_t i = 0;
            for (; i < held; ++i) {
                const char c = t[i];
                if (c == '<') {
                    S.Skip(i);
                    return true;
                }
                if (c == '\0')
                    return false;
                if (c == '\r') {
                    plainField = false;
                } else if (c == '&') {
                    // A reference the window cuts is read whole from the
                    // next one.
                    if (i > 0 && held - i <= kLongestReference)
                        break;
                    if (!ReferenceAt(t + i + 1, held - i - 1))
                        plainField = false;
                }
                white = white && IsSpace(c);
            }
            // The scanned characters are given up, so the next Ensure slides the window instead of
            // growing it.
            S.Skip(i);
        }
    }

    TextStream& S;
    PlainReader P;
    // The names of the elements open, each '\0'-ended, and where each starts.
    std::string Names;
    std::array<std::size_t, kMaxDepth> Starts{};
};

}  // namespace

TextStream::~TextStream()
{
    // Gives back the Room + 1 bytes that Start or Fill counted with HoldBytes.
    if (Buf)
        HoldBytes(-std::int64_t(Room + 1));
}

bool TextStream::Open(const QString& path, QString& error)
{
    if (!platform::OpenRegularFile(File, path, error))
        return false;
    Device = &File;
    Start();
    return true;
}

void TextStream::Open(const QByteArray& text)
{
    Memory.setData(text);
    Memory.open(QIODevice::ReadOnly);
    Device = &Memory;
    Start();
}

void TextStream::Start()
{
    FileSize = std::uint64_t(Device->size());
    if (Buf)
        HoldBytes(-std::int64_t(Room + 1));
    // The window is kWindow characters, or one more than the file when the file is smaller: a
    // 100-byte file gets Room 101.
    Room = std::size_t(std::min<std::uint64_t>(kWindow, FileSize + 1));
    Buf.reset(new char[Room + 1]);
    HoldBytes(std::int64_t(Room + 1));
    // The '\0' makes Here() an empty text before anything is read.
    Buf[0] = '\0';
    Cur = End = 0;
    WindowAt = 0;
}

QByteArray TextStream::Text(std::uint64_t from, std::uint64_t to)
{
    if (!Seek(from))
        return {};
    const auto n = std::size_t(to - from);
    // Ensure may grow the window to n characters so the whole range is copied at once.
    QByteArray text(Ensure(n), qsizetype(n));
    Skip(n);
    return text;
}

bool TextStream::Seek(std::uint64_t offset)
{
    // A place inside the window, up to just past its last character, only moves the cursor.
    // Anything else empties the window and seeks the device.
    if (offset >= WindowAt && offset <= WindowAt + End) {
        Cur = std::size_t(offset - WindowAt);
        return true;
    }
    Cur = End = 0;
    Buf[0] = '\0';
    WindowAt = offset;
    return Device->seek(qint64(offset));
}

bool TextStream::Fill(std::size_t need)
{
    // Unread characters slide to the front. WindowAt moves by the same amount, so Offset() is
    // unchanged.
    if (Cur > 0) {
        std::memmove(Buf.get(), Buf.get() + Cur, End - Cur);
        WindowAt += Cur;
        End -= Cur;
        Cur = 0;
    }
    if (Room < need) {
        // The window at least doubles: with Room 262144 and need 300000, the new room is 524288.
        const std::size_t room = std::max(need, 2 * Room);
        std::unique_ptr<char[]> grown(new char[room + 1]);
        // The new buffer is counted before the old one is given back.
        HoldBytes(std::int64_t(room + 1));
        std::memcpy(grown.get(), Buf.get(), End);
        Buf = std::move(grown);
        HoldBytes(-std::int64_t(Room + 1));
        Room = room;
    }
    while (End < need) {
        const qint64 got = Device->read(Buf.get() + End, qint64(Room - End));
        if (got <= 0)
            break;
        End += std::size_t(got);
        // CountRead counts only bytes read from the file, not from the in-memory text.
        if (Device == &File)
            CountRead(std::uint64_t(got));
    }
    // The '\0' after the held text stops the scans in After, TagEnd and the name loops at the
    // window's end.
    Buf[End] = '\0';
    return End >= need;
}

std::size_t TextStream::Find(char c)
{
    std::size_t from = 0;
    for (;;) {
        const char* b = Buf.get() + Cur;
        const std::size_t n = End - Cur;
        for (std::size_t i = from; i < n; ++i) {
            if (b[i] == c)
                return i;
        }
        from = n;
        // Fill(n + 1) asks for one character more. If none comes, the file has no c from the
        // cursor on.
        Fill(n + 1);
        if (End - Cur == n)
            return npos;
    }
}

bool TextStream::SkipTo(char c)
{
    for (;;) {
        // Each miss moves Cur to End, so Fill slides the window empty instead of growing it.
        if (const void* at = std::memchr(Buf.get() + Cur, c, End - Cur)) {
            Cur = std::size_t(static_cast<const char*>(at) - Buf.get());
            return true;
        }
        Cur = End;
        if (!Fill(1))
            return false;
    }
}

int PlainReader::StartTag(const char* name)
{
    SkipSpace();
    const char* p = S.Ensure(kTagRoom);
    // The name must follow the '<' directly, and TagEnd rejects a longer name.
    const char* q = *p == '<' ? After(p + 1, name) : nullptr;
    const char* end = nullptr;
    const int k = q ? TagEnd(q, end) : 0;
    if (k)
        S.Skip(std::size_t(end - p));
    return k;
}

bool PlainReader::EndTag(const char* name)
{
    SkipSpace();
    const char* p = S.Ensure(kTagRoom);
    const char* q = p[0] == '<' && p[1] == '/' ? After(p + 2, name) : nullptr;
    const char* end = nullptr;
    // Only "</name>", with optional white space before '>', is taken as an end tag.
    if (!q || TagEnd(q, end) != 1 || end[-2] == '/')
        return false;
    S.Skip(std::size_t(end - p));
    return true;
}

bool PlainReader::Text(std::string& out)
{
    // Find keeps the whole text in the window, so the loop below can index it directly.
    const std::size_t n = S.Find('<');
    if (n == TextStream::npos)
        return false;
    const char* t = S.Here();
    out.clear();
    std::size_t from = 0;
    // Carriage returns, '\0' and any '&' that is not one of the five references fail. For example,
    // "a&lt;b" gives "a<b": at i = 1 "lt;" matches, "a" and '<' are appended, i becomes 4 and from
    // becomes 5.
    for (std::size_t i = 0; i < n; ++i) {
        if (t[i] == '\r' || t[i] == '\0')
            return false;
        if (t[i] != '&')
            continue;
        const Reference* r = ReferenceAt(t + i + 1, n - i - 1);
        if (!r)
            return false;
        out.append(t + from, i - from);
        out.push_back(r->Value);
        i += r->Length;
        from = i + 1;
    }
    out.append(t + from, n - from);
    S.Skip(n);
    return true;
}

bool PlainReader::Leaf(const char* name, std::string& text)
{
    const int k = StartTag(name);
    // An empty tag "<name/>" reads as empty text.
    if (k == 2)
        text.clear();
    return k == 2 || (k == 1 && Text(text) && EndTag(name));
}

// Goes on from Frontier through the root's children, one element at a time. An element is either
// the section asked for, returned at its start tag, or is checked and passed. Once the stream has
// failed, been refused or reached the root's end, the function returns false at once.
bool PassTo(const XmlTree::Reader& file, int section)
{
    StreamState& state = *file.Stream;
    if (state.Failed || state.Refused || state.AtRootEnd)
        return false;
    TextStream& s = state.Text;
    if (!s.Seek(state.Frontier)) {
        state.Failed = true;
        return false;
    }
    PlainScan scan(s);
    PlainReader reader(s);
    std::string name;
    for (;;) {
        reader.SkipSpace();
        // An end tag at this level is the root's, so no sections remain.
        if (s.Peek() == '<' && s.Peek(1) == '/') {
            state.AtRootEnd = true;
            state.Frontier = s.Offset();
            return false;
        }
        const std::uint64_t at = s.Offset();
        if (!scan.NextName(name)) {
            state.Failed = true;
            return false;
        }
        int id = 0;
        while (id < kSectionCount && name != kSectionNames[id])
            ++id;
        // Only the first element of each section name is recorded. Later repeats, and names that
        // are no section, are checked and passed.
        const bool first = id < kSectionCount && state.SectionAt[std::size_t(id)] < 0;
        if (first)
            state.SectionAt[std::size_t(id)] = std::int64_t(at);
        // The stream is left before the section's start tag, unchecked, so that Streaming reads
        // it.
        if (first && id == section)
            return true;
        if (!scan.Element()) {
            state.Failed = true;
            return false;
        }
        state.Frontier = s.Offset();
        if (first && Streaming::Kept(id)) {
            // The text from the start tag to the frontier is kept so the section can be read again
            // later from memory.
            state.Kept[std::size_t(id)] = s.Text(at, state.Frontier);
            if (id == kCanvas) {
                // Read now, so that reading it once the document has
                // changed cannot fail.
                CanvasRecord canvas;
                QString outputMode;
                TextStream kept;
                kept.Open(state.Kept[kCanvas]);
                Streaming reading(kept, file);
                // The canvas is parsed into local records that are then dropped. A failure marks
                // this stream failed, because Streaming fails through the same reader.
                reading.Element(kSectionNames[kCanvas],
                                [&](auto& v) { CanvasSection(v, canvas, outputMode); });
                if (!reading.Read())
                    return false;
            }
        }
    }
}

// Items must come in order with the expected names, each checked whole, until the entries counted
// pass room.
bool PassItems(TextStream& s, const char* base, std::int32_t nx, std::int32_t ny,
               std::int64_t room)
{
    PlainScan scan(s);
    PlainReader reader(s);
    std::string name;
    for (std::int32_t i = 1; i <= nx; ++i) {
        // For a list (ny 0), j runs once per item.
        for (std::int32_t j = ny > 0 ? 1 : 0; j <= ny; ++j) {
            reader.SkipSpace();
            if (!scan.NextName(name) || name != ItemName(base, i, j).s || !scan.Element())
                return false;
            // The highest numbers read so far bound the counts.
            const std::int64_t entries = ny == 0 ? i : i == 1 ? j : std::int64_t(i) * ny;
            if (entries > room)
                return true;
        }
    }
    // Every item was passed without exceeding room.
    return false;
}

std::unique_ptr<XmlTree> StreamXmlDocument(const QString& path)
{
    auto in = std::make_unique<XmlTree::Reader>();
    in->Path = path;
    in->Stream = std::make_unique<StreamState>();
    StreamState& state = *in->Stream;
    // -1 marks every section as not yet reached.
    state.SectionAt.fill(-1);
    QString error;
    // A failed open or prolog gives nullptr, and the error text is dropped.
    if (!state.Text.Open(path, error) || !PlainScan(state.Text).Prolog(state.Root))
        return nullptr;
    // Sections are looked for from just past the root's start tag.
    state.Frontier = state.Text.Offset();
    auto tree = std::make_unique<XmlTree>();
    tree->In = std::move(in);
    return tree;
}

// A tree not streamed, or refused, counts as whole. Otherwise the rest of the sections is passed.
// The result is true only if nothing failed, the root's end was reached, at least one section was
// found, the root's end tag matches, and only white space follows it to the end of the file.
bool StreamedWhole(const XmlTree& tree)
{
    if (!tree.In || !tree.In->Stream)
        return true;
    const XmlTree::Reader& file = *tree.In;
    StreamState& state = *file.Stream;
    if (state.Refused)
        return true;
    PassTo(file, -1);
    if (state.Failed || !state.AtRootEnd
        || std::all_of(state.SectionAt.begin(), state.SectionAt.end(), [](std::int64_t at) { return at < 0; }))
        return false;
    TextStream& s = state.Text;
    PlainReader reader(s);
    if (!s.Seek(state.Frontier) || !reader.EndTag(state.Root.c_str()))
        return false;
    reader.SkipSpace();
    return s.Offset() == s.Size();
}

}  // namespace modXML

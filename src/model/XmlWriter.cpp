/*
 * Saves a file as a stream of XML elements, byte for byte as the header describes. Put gathers
 * bytes in a 64 KiB buffer that Flush empties into the SaveFile. BeginSection writes the root's
 * sections in file order, and Finish writes the sections still missing and closes every open
 * element. Finish then flushes and commits the file, so the old file is replaced only then.
 */
#include "XmlWriter.h"

namespace modXML {

XmlTree::Writer::Writer(const QString& path) : Path(path), File(path), Buffer(new char[kCapacity])
{
    File.Open();
}

// Calling again with the current section keeps it open for more elements, while any section before
// the last one begun is refused.
bool XmlTree::Writer::BeginSection(SectionId id)
{
    if (id == Current)
        return true;
    if (id < Begun) {
        Q_ASSERT_X(false, "modXML", "sections are written in file order");
        return false;
    }
    if (Current >= 0)
        End();
    // Sections skipped over are written as empty elements, so that the root holds every section,
    // in order.
    for (int k = Begun; k < id; ++k) {
        Start(kSectionNames[k]);
        End();
    }
    Start(kSectionNames[id]);
    Current = id;
    Begun = id + 1;
    return true;
}

bool XmlTree::Writer::Finish()
{
    if (Current >= 0)
        End();
    Current = -1;
    for (int k = Begun; k < kSectionCount; ++k) {
        Start(kSectionNames[k]);
        End();
    }
    Begun = kSectionCount;
    // This also closes the root and anything a caller left open. Flush must come before Commit, or
    // the buffered tail would be lost.
    while (!Open.empty())
        End();
    Flush();
    return File.Commit();
}

void XmlTree::Writer::PutEscaped(const char* s, std::size_t n)
{
    const auto plain = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c != '&' && c != '<' && c != '>' && (u >= 32 || c == '\t' || c == '\n' || c == '\r');
    };
    const char* end = s + n;
    while (s < end) {
        const char* p = s;
        while (p < end && plain(*p))
            ++p;
        Put(s, std::size_t(p - s));
        if (p == end)
            break;
        const auto c = static_cast<unsigned char>(*p);
        if (c == '&') {
            Put("&amp;");
        } else if (c == '<') {
            Put("&lt;");
        } else if (c == '>') {
            Put("&gt;");
        } else {
            // Only a control character can reach this branch, so c is below 32 and two digits are
            // enough. For example, 0x01 gives "&#01;".
            const char e[5] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
            Put(e, sizeof e);
        }
        s = p + 1;
    }
}

// Flush calls this, and Put calls it for blocks larger than the buffer, which go out directly.
void XmlTree::Writer::WriteOut(const char* s, std::size_t n) { File.Write(s, qint64(n)); }

}  // namespace modXML

// The streaming writer of a file being saved.
#pragma once

#include "XmlLayout.h"
#include "modXML.h"
#include "platform/SaveFile.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace modXML {

// Writes elements straight into the file being saved, byte for byte as
// pugixml's raw serialisation of the same tree: no white space between
// elements, an element without content as <Name/>, and "&", "<", ">" and the
// control characters but tab, line feed and carriage return escaped in texts.
struct XmlTree::Writer {
    // Opens the file atomically: the old file stays whole unless Finish
    // commits the new one.
    explicit Writer(const QString& path);

    void Put(const char* s, std::size_t n)
    {
        if (n > kCapacity - Used) {
            Flush();
            if (n > kCapacity) {
                WriteOut(s, n);
                return;
            }
        }
        std::memcpy(Buffer.get() + Used, s, n);
        Used += n;
    }
    void Put(std::string_view s) { Put(s.data(), s.size()); }

    // A new child of the innermost open element; its '>' waits for its
    // first child or text.
    void Start(const char* name)
    {
        CloseStartTag();
        const std::size_t n = std::strlen(name);
        Put('<');
        Put(name, n);
        StartTagOpen = true;
        Open.push_back(Names.size());
        Names.append(name, n);
    }

    // Closes the innermost open element.
    void End()
    {
        if (Open.empty())
            return;
        const std::size_t at = Open.back();
        if (StartTagOpen) {
            Put("/>");
            StartTagOpen = false;
        } else {
            Put("</");
            Put(Names.data() + at, Names.size() - at);
            Put('>');
        }
        Names.resize(at);
        Open.pop_back();
    }

    // An element holding the text, without content (<Name/>) when the text
    // is empty; `escape` for a text that may hold markup characters.
    void Leaf(const char* name, const char* text, std::size_t n, bool escape)
    {
        CloseStartTag();
        const std::size_t nameLength = std::strlen(name);
        Put('<');
        Put(name, nameLength);
        if (n == 0) {
            Put("/>");
            return;
        }
        Put('>');
        if (escape)
            PutEscaped(text, n);
        else
            Put(text, n);
        Put("</");
        Put(name, nameLength);
        Put('>');
    }

    // Makes the section the root's child being written: the sections before
    // it that no writer has filled are written empty. Sections come in file
    // order; the current one may be added to until a later one begins.
    bool BeginSection(SectionId id);

    // Writes the sections left, ends the root and commits the file.
    bool Finish();

    const QString Path;
    platform::SaveFile File;

private:
    static constexpr std::size_t kCapacity = std::size_t(1) << 16;

    void Put(char c)
    {
        if (Used == kCapacity)
            Flush();
        Buffer[Used++] = c;
    }

    void PutEscaped(const char* s, std::size_t n);

    void CloseStartTag()
    {
        if (StartTagOpen) {
            Put('>');
            StartTagOpen = false;
        }
    }

    void Flush()
    {
        WriteOut(Buffer.get(), Used);
        Used = 0;
    }

    void WriteOut(const char* s, std::size_t n);

    std::unique_ptr<char[]> Buffer;
    std::size_t Used = 0;
    std::string Names;              // the names of the open elements, one after another
    std::vector<std::size_t> Open;  // where each open element's name starts in Names
    bool StartTagOpen = false;      // the last start tag still lacks its '>'
    int Current = -1;               // the section being written, -1 for none
    int Begun = 0;                  // sections begun so far
};

}  // namespace modXML

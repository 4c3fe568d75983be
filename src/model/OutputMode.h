// The kind of a document window: drawing, elements or render preview, named
// in files by a word. A word we do not know is kept as read, so that the
// window shows it as unknown and a save writes it back unchanged.
#pragma once

#include <QString>

class OutputMode {
public:
    enum Kind { Pattern, Element, Render, Unknown };

    // Unknown, with the empty word of a file that names no mode.
    OutputMode() = default;
    OutputMode(Kind Value) : m_kind(Value) {}

    // The mode a word names, compared exactly (case included).
    static OutputMode FromText(const QString& Text)
    {
        for (Kind k : {Pattern, Element, Render}) {
            if (Text == QLatin1String(Word(k)))
                return k;
        }
        OutputMode unknown;
        unknown.m_text = Text;
        return unknown;
    }

    // The word written to files: the known mode's word, or the one read.
    QString Text() const { return m_kind == Unknown ? m_text : QString::fromLatin1(Word(m_kind)); }

    Kind Value() const { return m_kind; }

    bool operator==(Kind Value) const { return m_kind == Value; }
    bool operator==(const OutputMode& Other) const { return m_kind == Other.m_kind && m_text == Other.m_text; }

private:
    static const char* Word(Kind Value)
    {
        switch (Value) {
        case Pattern: return "PatternOutput";
        case Element: return "ElementOutput";
        case Render: return "RenderOutput";
        case Unknown: break;
        }
        return "";
    }

    Kind m_kind = Unknown;
    QString m_text;  // the word of an unknown mode
};

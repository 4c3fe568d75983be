// Info texts: text boxes on the canvas. A stored text holds each line break
// as "$vbcrlf$"; texts are handed out and measured with real line breaks.
#include "clsMesh.h"
#include "Unzoom.h"
#include "platform/Surface.h"

#include <cmath>

namespace {

const QString StoredBreak = QStringLiteral("$vbcrlf$");

QString ToStored(QString text)
{
    // CRLF must be replaced first so that the pair becomes one marker rather than two. "a\r\nb"
    // becomes "a$vbcrlf$b", while a lone \r or \n also gives one marker.
    text.replace(QStringLiteral("\r\n"), StoredBreak);
    text.replace(QLatin1Char('\n'), StoredBreak);
    text.replace(QLatin1Char('\r'), StoredBreak);
    return text;
}

// Every marker comes back as "\n", so text that had "\r\n" or "\r" is returned with "\n".
QString FromStored(QString text) { return text.replace(StoredBreak, QStringLiteral("\n")); }

// A font size too small to measure (zero, negative, or not a number) is 2.
double UsableFontSize(double size) { return std::isfinite(size) && size >= 1e-9 ? size : 2; }

}  // namespace

std::int32_t clsMesh::InfoTextSet(platform::Surface& Target, std::int32_t& Index, double X0,
                                  double Y0, const QString& Text, const QString& FontName,
                                  double& FontSize, bool FontBold, Colour Color, bool LockSize)
{
    // An Index of 0 asks for a new record, which is appended; Index then becomes the new count.
    const bool isNew = Index == 0;
    if (isNew) {
        recs::Append(InfoTexts, InfoTextCount, InfoText{});
        Index = InfoTextCount;
    }
    FontSize = UsableFontSize(FontSize);
    // Empty text is replaced by a numbered default, for example "InfoText3" for index 3.
    const QString text = Text.isEmpty() ? QStringLiteral("InfoText") + QString::number(Index) : Text;
    // An Index that is not valid stores nothing: only Target's font is set and Index is returned
    // unchanged.
    InfoText* t = recs::Valid(InfoTexts, InfoTextCount, Index) ? &InfoTexts[Index] : nullptr;
    if (t) {
        t->Text = ToStored(text);
        t->FontName = FontName;
        t->FontBold = FontBold;
        t->FontSize = FontSize;
        t->Color = Color;
        t->LockSize = LockSize;
    }
    // Target's font is set before measuring so the stored width and height match the font just
    // chosen.
    Target.FontName = FontName;
    Target.FontBold = FontBold;
    Target.FontSize = FontSize;
    if (!t)
        return Index;
    const QString shown = FromStored(t->Text);
    t->Width = Target.TextWidth(shown);
    t->Height = Target.TextHeight(shown);
    // Only a new text takes its position from X0, Y0, converted out of zoomed coordinates. An
    // existing text keeps its first corner and is only re-measured.
    if (isNew) {
        Unzoom(X0, ZoomFactor, t->Points[1].X);
        Unzoom(Y0, ZoomFactor, t->Points[1].Y);
    }
    const double x1 = t->Points[1].X;
    const double y1 = t->Points[1].Y;
    // The box corners run from 1 top-left to 2 top-right, 3 bottom-right and 4 bottom-left, all in
    // unzoomed units.
    t->Points[2].X = x1 + t->Width;
    t->Points[2].Y = y1;
    t->Points[3].X = x1 + t->Width;
    t->Points[3].Y = y1 + t->Height;
    t->Points[4].X = x1;
    t->Points[4].Y = y1 + t->Height;
    return Index;
}

void clsMesh::InfoTextGet(double X, double Y, std::int32_t& Index, QString& Text, QString& FontName,
                          double& FontSize, bool& FontBold, Colour& FontColor, bool& LockSize) const
{
    // Boxes may overlap: the last one that holds the point wins.
    const double z = ZoomFactor;
    for (std::int32_t i = recs::Bound(InfoTexts, InfoTextCount); i >= 1; --i) {
        const InfoText& t = InfoTexts.at(i);
        // Corners 1 and 3 are scaled by the zoom and compared with the given point. If no box
        // holds the point, every output is left unchanged.
        if (X >= t.Points[1].X * z && X <= t.Points[3].X * z && Y >= t.Points[1].Y * z
            && Y <= t.Points[3].Y * z) {
            Index = i;
            Text = FromStored(t.Text);
            FontName = t.FontName;
            FontSize = t.FontSize;
            FontBold = t.FontBold;
            FontColor = t.Color;
            LockSize = t.LockSize;
            return;
        }
    }
}

// The record is appended as given; its size is not measured here.
void clsMesh::AddInfoText(const InfoText& record) { recs::Append(InfoTexts, InfoTextCount, record); }

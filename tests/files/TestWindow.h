// A stand-in document window: a container with the canvas picture, the
// canvas, the ruler, the output mode and the grid switch.
#pragma once

#include "model/PatternWindow.h"
#include "model/clsMesh.h"
#include "model/clsSampler.h"
#include "platform/PictureBox.h"
#include "view/clsRuler.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

namespace testsupport {

// A real widget that answers the window calls a load or save makes, recording them in public
// fields that the tests read back instead of drawing anything.
class TestWindow : public QWidget, public IPatternWindow {
public:
    // Defaults to the Pattern mode and an 800 by 600 container, and the sampler is given that size
    // too, which is why tests expect a canvas width of 800 when a file supplies none.
    explicit TestWindow(OutputMode mode = OutputMode::Pattern, int w = 800,
                        int h = 600)
        : Mode(mode)
    {
        Container = new QWidget(this);
        Container->resize(w, h);
        Canvas = new platform::PictureBox(Container);
        Sampler.Initialize(this, float(w), float(h), {}, true, false, 72);
        Mesh.Initialize();
    }

    void ResizeCanvasPicture(int Width, int Height) override
    {
        // Sets the width first, then the height, each call keeping the other side as it stands.
        Canvas->resize(Width, Canvas->height());
        Canvas->resize(Canvas->width(), Height);
    }
    clsSampler* GetPatternSampler() override { return &Sampler; }
    OutputMode getOutputMode() const override { return Mode; }
    void SetOutputMode(const OutputMode& v) override { Mode = v; }
    // Refreshes and SymmetryHidden only count calls, so a test can tell that a refused load never
    // refreshed the window or hid its line.
    void RefreshWindow(bool) override { ++Refreshes; }
    bool ViewGrid() const override { return Grid; }
    void ToggleGrid() override { Grid = !Grid; }
    void SetSymmetryAxis(double X) override { AxisX = X; }
    void HideSymmetryLine() override { ++SymmetryHidden; }
    void SaveRuler(modXML::XmlTree& t) override { Ruler.SaveRuler(t); }
    void LoadRuler(const modXML::XmlTree& t) override { Ruler.LoadRuler(this, t); }

    // Both pass the window itself to the mesh, which can then reach the sampler, ruler and mode
    // through the overrides above.
    bool Save(const QString& path) { return Mesh.Save(*this, path); }
    bool Load(const QString& path) { return Mesh.Load(*this, path); }

    QWidget* Container = nullptr;
    platform::PictureBox* Canvas = nullptr;
    clsSampler Sampler;
    clsRuler Ruler;
    clsMesh Mesh;
    OutputMode Mode;
    bool Grid = false;
    int Refreshes = 0;
    int SymmetryHidden = 0;
    // -1 until SetSymmetryAxis is called.
    double AxisX = -1;
};

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // A failed open writes nothing and reports nothing.
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

// The file without the text of DateCreated.
inline QByteArray WithoutDate(QByteArray data)
{
    // Each DateCreated element whose text holds no '<' becomes empty, so
    // "<DateCreated>x</DateCreated>" turns into "<DateCreated/>" and two saves can be compared
    // byte for byte.
    static const QRegularExpression date(QStringLiteral("<DateCreated>[^<]*</DateCreated>"));
    return QString::fromUtf8(data).replace(date, QStringLiteral("<DateCreated/>")).toUtf8();
}

}  // namespace testsupport

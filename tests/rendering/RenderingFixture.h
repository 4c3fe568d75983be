// An element window holding a two-slice layout of two textured elements,
// the rendering options window, and helpers to drive and read renders.
#pragma once

#include "TypeText.h"
#include "docwin/DocWinFixture.h"
#include "elements/ElementRecords.h"
#include "mesh/frmMesh.h"
#include "render/RenderOptions.h"
#include "render/clsDirectX.h"
#include "render/frmRender.h"
#include "shell/MessageLog.h"
#include "shell/clsHistory.h"
#include "shell/modProgress.h"
#include "shell/modView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace renderingtest {

// A quad with corners 1..4 at the points.
inline Quad Corners(double x0, double y0, double x1, double y1)
{
    Quad q{};
    q[1] = Vertex{x0, y0, 0, 0, false};
    q[2] = Vertex{x1, y0, 0, 0, false};
    q[3] = Vertex{x1, y1, 0, 0, false};
    q[4] = Vertex{x0, y1, 0, 0, false};
    return q;
}

// nx × ny tiles of w × h from (x0, y0).
inline Element Regular(std::int32_t nx, std::int32_t ny, double x0, double y0, double w, double h)
{
    return elementtest::RegularElement(nx, ny, x0, y0, w, h);
}

// A document of the elements, a 1-row element matrix in their order, and
// the materials.
inline void SetLayout(clsMesh& d, const QList<Element>& elements, const QList<Material>& materials = {})
{
    CowList<Element> list{Element{}};
    for (const Element& e : elements)
        list.append(e);
    d.CopyElements(list);
    d.ElementCount = std::int32_t(elements.size());
    for (std::int32_t i = 1; i <= d.ElementCount; ++i)
        d.ElementGridInitialize(i);
    Grid2D<std::int32_t> matrix(d.ElementCount, 1);
    for (std::int32_t i = 1; i <= d.ElementCount; ++i)
        matrix.Set(i, 1, i);
    d.CopyElementMatrix(matrix);
    d.ElementMatrixNX = d.ElementCount;
    d.ElementMatrixNY = 1;
    QList<Material> m{Material{}};
    m.append(materials);
    d.CopyMaterials(m);
    d.MaterialCount = std::int32_t(materials.size());
}

// Pixel (x, y) as 0xRRGGBB.
inline std::uint32_t Px(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// Whether two colours are within a few steps on every channel.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 8)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

constexpr std::uint32_t Red = 0xFF0000, Green = 0x00FF00, Blue = 0x0000FF, Yellow = 0xFFFF00;

class RenderingTest : public testsupport::DocWinTest {
protected:
    void SetUp() override
    {
        DocWinTest::SetUp();
        // Textures 16 × 1: the left half one colour, the right half another.
        Texture1 = WriteTexture(QStringLiteral("tex1.bmp"), Red, Green);
        Texture2 = WriteTexture(QStringLiteral("tex2.bmp"), Blue, Yellow);
        W = dynamic_cast<frmPattern*>(modGlobal::CreatePatternWindow(OutputMode::Element, false));
        ASSERT_TRUE(W);
        Flush();
        // Element 1 (slice 1) and element 2 (slice 2): two 20 × 20 tiles each.
        Element e1 = Regular(2, 1, 10, 10, 20, 20);
        e1.SliceIndex = 1;
        e1.MaterialIndex = 1;
        e1.ParentIndex = 1;
        Element e2 = Regular(2, 1, 60, 10, 20, 20);
        e2.SliceIndex = 2;
        e2.MaterialIndex = 2;
        e2.ParentIndex = 2;
        SetLayout(*W->GetMeshEngine(), {e1, e2},
                  {Material{QStringLiteral("One"), 0x0000FF, Texture1, 1, 1},
                   Material{QStringLiteral("Two"), 0xFF0000, Texture2, 1, 1}});
    }
    void TearDown() override
    {
        for (bool* flag : {&modView::RenderingOptionsWindowVisible, &modView::MaterialsWindowVisible,
                           &modView::MeshOptionsWindowVisible})
            *flag = false;
        modProgress::ClearQuitRequest();
        DocWinTest::TearDown();
    }

    QString WriteTexture(const QString& name, std::uint32_t left, std::uint32_t right) const
    {
        QImage image(16, 1, QImage::Format_RGB32);
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, 0, 0xFF000000u | (x < 8 ? left : right));
        const QString path = Path(name);
        image.save(path, "BMP");
        return path;
    }

    // The options window, shown by Ctrl+R on the active document window.
    frmRender* OpenOptions()
    {
        QTest::keyClick(W, Qt::Key_R, Qt::ControlModifier);
        Flush();
        frmRender* form = frmRender::Instance();
        EXPECT_TRUE(form && form->isVisible());
        return form;
    }
    static void Type(QLineEdit* box, const QString& text)
    {
        testsupport::TypeText(box, text);
    }
    // A click on the box's indicator.
    static void Click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    static void Choose(QComboBox* box, const QString& text)
    {
        testsupport::TypeComboText(box, text);
    }
    // Production of every slice at scale 1 : 1, a border of 10 pixels,
    // "320x240", joints on both sides, no slice labels, to `name`.
    frmRender* SetUpProduction(const QString& name)
    {
        frmRender* form = OpenOptions();
        Choose(form->cboRenderMode, QStringLiteral("Production"));
        Choose(form->cboRenderViewPortSize, QStringLiteral("320x240"));
        Type(form->txtBorder, QStringLiteral("10"));
        Choose(form->cboBorderDimension, QStringLiteral("Pixels"));
        Click(form->chkRenderJoints);
        Click(form->chkRenderSliceInfo);
        form->txtOutputFileName->setText(name);
        JointSizePixels(4);
        return form;
    }
    // The mesh window's joint size in pixels.
    static void JointSizePixels(int size)
    {
        auto* mesh = qobject_cast<frmMesh*>(modView::GetToolWindow(modView::ToolWindow::MeshOptions));
        ASSERT_TRUE(mesh);
        frmMesh::PrepareWindow();
        mesh->txtJointSize->setText(QString::number(size));
        mesh->cboJointDimension->setCurrentText(QStringLiteral("Pixels"));
    }
    QStringList LogLines() const { return Frame->MessagesText().split(QStringLiteral("\r\n")); }
    QStringList Steps() const
    {
        QStringList out;
        const auto history = W->getHistoryEngine();
        for (int i = 2; i <= history->StepCount; ++i)
            out << history->GetStep(i).Action + QLatin1Char('/') + history->GetStep(i).IconKey;
        return out;
    }
    QStringList Files() const { return QDir(Dir.path()).entryList({QStringLiteral("out*")}, QDir::Files, QDir::Name); }

    // Runs `action` once, when the k-th log line starting with `prefix` is added.
    void During(const QString& prefix, int k, std::function<void()> action)
    {
        auto seen = std::make_shared<int>(0);
        auto done = std::make_shared<bool>(false);
        QObject::connect(Frame.get(), &frmmain::MessageAdded, Frame.get(), [=](const QString& line) {
            if (*done || !line.startsWith(prefix))
                return;
            if (++*seen == k) {
                *done = true;
                action();
            }
        });
    }

    frmPattern* W = nullptr;
    QString Texture1;
    QString Texture2;
};

}  // namespace renderingtest

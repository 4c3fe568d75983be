#include "frmMesh.h"

#include "platform/NumberText.h"
#include "shell/ToolWindowControls.h"
#include "shell/frmPattern.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

frmMesh::frmMesh(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmMesh"));
    setWindowTitle(QStringLiteral("Mesh"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };

    auto* convert = new QGroupBox(QStringLiteral("Convert "), this);
    auto* cl = new QVBoxLayout(convert);
    cmdConvertOutlineToSegment = button("cmdConvertOutlineToSegment", QStringLiteral("Outline To Segment"));
    cmdConvertSegmentToOutline = button("cmdConvertSegmentToOutline", QStringLiteral("Segment To Outline"));
    cl->addWidget(cmdConvertOutlineToSegment);
    cl->addWidget(cmdConvertSegmentToOutline);
    layout->addWidget(convert);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdConvertOutlineToSegment, &QPushButton::clicked, this, [] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->CreateSegmentFromOutline();
    });
    connect(cmdConvertSegmentToOutline, &QPushButton::clicked, this, [] {
        if (frmPattern* w = frmPattern::ActiveDocumentWindow())
            w->CreateOutlineFromSegment();
    });
}

void frmMesh::Register()
{
    modView::RegisterToolWindow(modView::ToolWindow::MeshOptions, [] { return new frmMesh; });
}

// Taken as pixels until the window brings its unit box.
double frmMesh::getElementSliceSpacing()
{
    using namespace modView;
    return platform::ToDouble(
               ControlText(ToolWindow::MeshOptions, ControlNames::txtElementSliceSpacing, QStringLiteral("2")))
        .value_or(0);
}

void frmMesh::closeEvent(QCloseEvent* e)
{
    e->ignore();
    modView::ToggleMeshOptionsWindow();
}

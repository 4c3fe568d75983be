// The source folders include each other in one direction only: platform at
// the bottom, then the model, the subsystems in their order, the shell on top.
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Each folder's subsystem number; a folder includes lower-numbered ones.
// draw holds subsystem 3 (segments and annotations) and subsystem 10
// (meshes, elements, joints): it is included as 3 and includes as 10.
int Rank(const QString& folder, bool asIncluder)
{
    // Ranks 2 and 10 belong to no folder here, so "draw" fills both: 3 when it is included, 10
    // when it includes. Any folder missing from the table ranks -1.
    static const QHash<QString, int> ranks = {
        {QStringLiteral("platform"), 0}, {QStringLiteral("model"), 1},    {QStringLiteral("draw"), 3},
        {QStringLiteral("view"), 4},     {QStringLiteral("select"), 5},   {QStringLiteral("tools"), 6},
        {QStringLiteral("mesh"), 7},     {QStringLiteral("elements"), 8}, {QStringLiteral("joints"), 9},
        {QStringLiteral("render"), 11},  {QStringLiteral("print"), 12},   {QStringLiteral("shell"), 13}};
    if (asIncluder && folder == QLatin1String("draw"))
        return 10;
    return ranks.value(folder, -1);
}

// The shell's services that the subsystems may use.
bool IsShellService(const QString& header)
{
    // Only these bare file names may be included from the shell by other folders; the match is
    // exact and case-sensitive.
    static const QStringList services = {
        QStringLiteral("frmPattern.h"),   QStringLiteral("clsHistory.h"),   QStringLiteral("HistoryHost.h"),
        QStringLiteral("modProgress.h"),  QStringLiteral("MessageLog.h"),   QStringLiteral("modSettings.h"),
        QStringLiteral("ToolModes.h"),    QStringLiteral("CanvasTool.h"),   QStringLiteral("ToolWindowControls.h"),
        QStringLiteral("modGlobal.h"),    QStringLiteral("modView.h"),      QStringLiteral("ColorBox.h"),
        QStringLiteral("ImageLists.h"),   QStringLiteral("RenderViewport.h")};
    return services.contains(header);
}

// Whether a file in `folder` may include "target" (a path like "shell/frmPattern.h").
bool Allowed(const QString& folder, const QString& target)
{
    // Splits the target at its first slash: "shell/frmPattern.h" gives the folder "shell" and the
    // header "frmPattern.h". Anything after a second slash stays in the header.
    const QString to = target.section(QLatin1Char('/'), 0, 0);
    const QString header = target.section(QLatin1Char('/'), 1);
    // Same-folder includes always pass, and the shell may include any folder.
    if (to == folder || folder == QLatin1String("shell"))
        return true;
    const int from = Rank(folder, true);
    const int rank = Rank(to, false);
    // An unknown folder on either side is refused, so "nowhere" includes nothing.
    if (from < 0 || rank < 0)
        return false;
    if (to == QLatin1String("shell")) {
        // The model and the platform never see the shell; the canvas area
        // reaches its window through its own interface.
        if (from <= Rank(QStringLiteral("model"), true))
            return false;
        if (folder == QLatin1String("view") && header == QLatin1String("frmPattern.h"))
            return false;
        return IsShellService(header);
    }
    // Rank order decides the rest. For example, draw includes as 10 and view ranks 4, so draw may
    // include view. Render ranks 11, so draw may not include render.
    return rank < from;
}

struct Include {
    QString File;
    int Line;
    QString Target;
};

QList<Include> ReadIncludes(const QString& srcDir)
{
    // Matches only quoted includes whose path starts with a lowercase folder and a slash.
    // Angle-bracket includes and bare file names are skipped.
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z]+/[^\"]+)\""));
    QList<Include> out;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that cannot be opened is skipped without failing the test.
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int line = 0;
        while (!f.atEnd()) {
            // Counts lines from 1 so that failure messages point at editor line numbers.
            ++line;
            const QString text = QString::fromUtf8(f.readLine());
            const auto m = re.match(text);
            if (m.hasMatch())
                out.append({QDir(srcDir).relativeFilePath(path), line, m.captured(1)});
        }
    }
    return out;
}

TEST(Includes, TheRuleTable)
{
    struct Case {
        const char* folder;
        const char* target;
        bool allowed;
    };
    // Each row lists the including folder, the target, and whether the include is expected to
    // pass. The "tools" to "shell/frmmain.h" row fails only because that header is not a shell
    // service.
    const Case cases[] = {
        {"model", "platform/Numeric.h", true},
        {"model", "shell/frmPattern.h", false},
        {"model", "shell/modSettings.h", false},
        {"model", "view/clsRuler.h", false},
        {"platform", "model/clsMesh.h", false},
        {"draw", "model/clsMesh.h", true},
        {"draw", "shell/ToolModes.h", true},
        {"view", "shell/frmPattern.h", false},
        {"view", "shell/modView.h", true},
        {"view", "select/clsSelection.h", false},
        {"view", "draw/modDrawing.h", true},
        {"draw", "view/clsRuler.h", true},
        {"draw", "render/clsDirectX.h", false},
        {"select", "view/clsRuler.h", true},
        {"tools", "shell/frmPattern.h", true},
        {"tools", "shell/frmmain.h", false},
        {"mesh", "elements/x.h", false},
        {"render", "joints/x.h", true},
        {"shell", "render/clsDirectX.h", true},
        {"nowhere", "model/clsMesh.h", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Allowed(QString::fromLatin1(c.folder), QString::fromLatin1(c.target)), c.allowed)
            << c.folder << " -> " << c.target;
}

TEST(Includes, EverySourceFileKeepsTheDirections)
{
    // The sources lie two folders above the fixtures directory.
    const QString src = QDir::cleanPath(QStringLiteral(CORVANE_FIXTURES) + QStringLiteral("/../../src"));
    const QList<Include> includes = ReadIncludes(src);
    // Guards against a wrong path: an empty scan would otherwise pass with nothing checked.
    ASSERT_GT(includes.size(), 100);
    for (const Include& inc : includes) {
        const QString folder = inc.File.section(QLatin1Char('/'), 0, 0);
        // Files at the top of src have no folder; without this check their file name would be
        // taken as the folder.
        if (!inc.File.contains(QLatin1Char('/')))
            continue;  // main.cpp
        // On failure, the message names the including file, its line and the target.
        EXPECT_TRUE(Allowed(folder, inc.Target))
            << inc.File.toStdString() << ":" << inc.Line << " includes " << inc.Target.toStdString();
    }
}

}  // namespace

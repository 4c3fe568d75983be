/*
 * Tests the program's settings: the table of rows (key, group, default and the global each fills),
 * the per-row savers and loaders against a QSettings store, stored texts the program cannot use
 * falling back to defaults, and the frmSettings dialog that edits them. The Settings fixture
 * empties both the store and the globals before each test, so every test starts as a first run,
 * and puts the defaults back afterwards. Open builds a shown dialog from the current globals.
 * Sample and RoundTrip check one row's saver and loader together. The Text overloads turn a
 * default and a global into comparable strings.
 */
#include "FileSizeLimit.h"
#include "ListSupport.h"
#include "ScreenSupport.h"
#include "ShellFixture.h"
#include "shell/ColorBox.h"
#include "shell/frmSettings.h"
#include "shell/modSettings.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <map>
#include <variant>

using namespace testsupport;

namespace {
// Each call builds a fresh QSettings on the same organisation and application names, so every test
// reads and writes the one store that the modSettings savers and loaders use.
QSettings Store() { return QSettings(QStringLiteral("Corvane"), QStringLiteral("Corvane")); }

class Settings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store and the globals are both emptied, so a test sees neither a key left by the one
        // before nor a value it loaded.
        Store().clear();
        modSettings::ClearValues();
    }
    void TearDown() override
    {
        // The defaults are put back for later tests. The active document is unset because
        // ApplyRefreshesTheActiveDocument registers a FakeDocument that lives on its stack.
        Store().clear();
        modSettings::SetDefaults();
        modGlobal::SetActiveDocumentWindow(nullptr);
    }
    // A shown dialog filled from the globals.
    std::unique_ptr<frmSettings> Open(const QString& action = QStringLiteral("ActionSetColorOptions"))
    {
        // Prepare takes the action word that picks the tab (see ActionWordChoosesTheTab). The
        // dialog is shown so that isVisible can tell whether a button closed it.
        auto d = std::make_unique<frmSettings>();
        d->Prepare(action);
        d->show();
        return d;
    }
};

// A value per kind for a saver, the text it leaves in the store and what the
// loader then gives.
template <modSettings::Kind K>
struct Sample {
    explicit Sample(const modSettings::Setting&) {}
    // The integer kinds use a negative value, so a lost sign shows; -1193046 is -0x123456 written
    // in decimal.
    std::int32_t value = -1193046;
    QString stored = QStringLiteral("-1193046");
    std::int32_t loaded = -1193046;
};
template <>
struct Sample<modSettings::Kind::Colour> {
    explicit Sample(const modSettings::Setting&) {}
    std::int32_t value = 0x123456;
    // Colours are stored as decimal text: 0x123456 is 1193046.
    QString stored = QStringLiteral("1193046");
    std::int32_t loaded = 0x123456;
};
// Count uses the Colour sample through its inherited constructor.
template <>
struct Sample<modSettings::Kind::Count> : Sample<modSettings::Kind::Colour> {
    using Sample<modSettings::Kind::Colour>::Sample;
};
template <>
struct Sample<modSettings::Kind::Double> {
    explicit Sample(const modSettings::Setting&) {}
    double value = 2.25;
    QString stored = QStringLiteral("2.25");
    double loaded = 2.25;
};
template <>
struct Sample<modSettings::Kind::Percent> {
    explicit Sample(const modSettings::Setting&) {}
    // The saver takes a percentage and the store holds the fraction: 250 is kept as "2.5", and the
    // loader gives 2.5.
    double value = 250;
    QString stored = QStringLiteral("2.5");
    double loaded = 2.5;
};
// The row's last choice, which is not its default.
template <>
struct Sample<modSettings::Kind::Text> {
    // The row needs at least one choice, since last() is taken. The stored text and the loaded
    // value are the choice itself.
    explicit Sample(const modSettings::Setting& row) : value(row.Choices.last()), stored(value), loaded(value) {}
    QString value, stored, loaded;
};

// The row's saver writes its own key and nothing else, leaves the global
// alone, and the row's loader reads the value back.
template <modSettings::Kind K, class Save, class T>
void RoundTrip(modSettings::Id id, Save save, void (*load)(), const T& global)
{
    const modSettings::Setting& row = modSettings::Row(id);
    // The group and the key are joined with '/', the path form QSettings gives for a key inside a
    // group.
    const QString path = QString::fromLatin1(row.Group) + '/' + QString::fromLatin1(row.Key);
    SCOPED_TRACE(path.toStdString());
    // Both are emptied for each row, so allKeys below can only hold what this row's saver wrote.
    Store().clear();
    modSettings::ClearValues();
    const Sample<K> sample(row);
    save(sample.value);
    // Exactly one key proves that the saver wrote its own and nothing else.
    EXPECT_EQ(Store().allKeys(), QStringList{path});
    EXPECT_EQ(Store().value(path).toString().toStdString(), sample.stored.toStdString());
    // The saver leaves the global at the value-initialised state that ClearValues left.
    EXPECT_EQ(global, T{});
    load();
    EXPECT_EQ(global, sample.loaded);
}

// Each kind is prefixed ("long", "double", "text"), so a default of the wrong type fails even when
// the number matches. Doubles come out with six decimals, e.g. "double 4.000000".
std::string Text(const std::variant<std::int32_t, double, const char*>& v)
{
    if (const auto* n = std::get_if<std::int32_t>(&v))
        return "long " + std::to_string(*n);
    if (const auto* d = std::get_if<double>(&v))
        return "double " + std::to_string(*d);
    return std::string("text ") + std::get<const char*>(v);
}

// Dereferences a row's global so it prints in the same form as a listed default.
std::string Text(const std::variant<std::int32_t*, double*, QString*>& v)
{
    if (const auto* n = std::get_if<std::int32_t*>(&v))
        return Text(**n);
    if (const auto* d = std::get_if<double*>(&v))
        return Text(**d);
    return Text(qPrintable(*std::get<QString*>(v)));
}
}  // namespace

TEST_F(Settings, EveryRowHasItsSectionAndDefaultAndRoundTrips)
{
    // The nineteen keys, their sections and the values taken while absent.
    using Default = std::variant<std::int32_t, double, const char*>;
    // Colours are given as hex except ColorJointPoint, which is listed in decimal; its stored text
    // is checked as "33023" further down.
    const std::map<std::string, std::pair<std::string, Default>> listed = {
        {"ColorViewportBG", {"Colors", 0x787878}},
        {"ColorMeshPoint", {"Colors", 0x0000FF}},
        {"ColorMesh", {"Colors", 0}},
        {"ColorMeshGizmo", {"Colors", 0xFFFF00}},
        {"ColorElementPoint", {"Colors", 0x00C800}},
        {"ColorElement", {"Colors", 0}},
        {"ColorJointPoint", {"Colors", 33023}},
        {"ColorJoint", {"Colors", 0x0000FF}},
        {"ColorGrid", {"Colors", 0x969696}},
        {"RulerMode", {"RulersAndGuides", "cm"}},
        {"RulerColorFG", {"RulersAndGuides", 0xB4B4B4}},
        {"RulerColorBG", {"RulersAndGuides", 0x323232}},
        {"GuideColor", {"RulersAndGuides", 0x323232}},
        {"RuleFineGrid", {"RulersAndGuides", 4.0}},
        {"DisplayUpdateSpeed", {"Display", 0}},
        {"DisplaySnapRadius", {"Display", 5.0}},
        {"DisplayPopupInfo", {"Display", 1}},
        {"HistorySteps", {"Display", 255}},
        {"DefaultRenderer", {"Display", "Hardware"}},
    };
    // With the store empty, every global takes its default.
    modSettings::LoadSettings();
    // The sizes must match, so a row missing from this list fails as surely as a listed key that
    // has no row.
    ASSERT_EQ(modSettings::Table().size(), listed.size());
    for (const modSettings::Setting& row : modSettings::Table()) {
        SCOPED_TRACE(row.Key);
        const auto it = listed.find(row.Key);
        ASSERT_NE(it, listed.end());
        EXPECT_EQ(row.Group, it->second.first);
        EXPECT_EQ(Text(row.Default), Text(it->second.second));
        EXPECT_EQ(Text(row.Global), Text(it->second.second));
    }
    // Loading defaults writes nothing back.
    EXPECT_TRUE(Store().allKeys().isEmpty());

// CORVANE_SETTINGS expands this once per setting. It pastes Save and Load onto the name to pick
// that row's functions and passes the global of the same name. Group and any further arguments are
// not used.
#define ROUND_TRIP(Name, Group, K, ...)                                                                    \
    RoundTrip<modSettings::Kind::K>(modSettings::Id::Name, &modSettings::Save##Name, &modSettings::Load##Name, \
                                    modSettings::Name);
    CORVANE_SETTINGS(ROUND_TRIP)
#undef ROUND_TRIP
}

TEST_F(Settings, FirstRunGivesDefaultsAndWritesNothingUntilApply)
{
    modSettings::LoadSettings();
    EXPECT_TRUE(Store().allKeys().isEmpty());
    const std::pair<std::int32_t, std::int32_t> colours[] = {
        {modSettings::ColorViewportBG, 0x787878}, {modSettings::ColorMeshPoint, 0x0000FF},
        {modSettings::ColorMesh, 0},              {modSettings::ColorMeshGizmo, 0xFFFF00},
        {modSettings::ColorElementPoint, 0x00C800}, {modSettings::ColorElement, 0},
        {modSettings::ColorJointPoint, 33023},    {modSettings::ColorJoint, 0x0000FF},
        {modSettings::ColorGrid, 0x969696},       {modSettings::RulerColorFG, 0xB4B4B4},
        {modSettings::RulerColorBG, 0x323232},    {modSettings::GuideColor, 0x323232},
        {modSettings::DisplayUpdateSpeed, 0},     {modSettings::DisplayPopupInfo, 1},
        {modSettings::HistorySteps, 255}};
    for (const auto& [value, expected] : colours)
        EXPECT_EQ(value, expected);
    EXPECT_EQ(modSettings::RulerMode, QStringLiteral("cm"));
    EXPECT_EQ(modSettings::RuleFineGrid, 4);
    EXPECT_EQ(modSettings::DisplaySnapRadius, 5);
    EXPECT_EQ(modSettings::DefaultRenderer, QStringLiteral("Hardware"));

    auto d = Open();
    // The fine grid of 4 is shown as a percentage.
    EXPECT_EQ(d->txtRulerFineGrid->text(), QStringLiteral("400%"));
    // The slider is mirrored: an update speed of 0 shows as position 250.
    EXPECT_EQ(d->SliderDisplayUpdateSpeed->value(), 250);
    d->cmdClose->click();
    EXPECT_TRUE(Store().allKeys().isEmpty());

    d = Open();
    d->cmdSave->click();
    const QStringList keys = Store().allKeys();
    // Apply writes every row, changed or not, so all 19 keys appear at once.
    EXPECT_EQ(keys.size(), 19);
    EXPECT_TRUE(keys.contains("Colors/ColorGrid"));
    EXPECT_TRUE(keys.contains("RulersAndGuides/RuleFineGrid"));
    EXPECT_TRUE(keys.contains("Display/DefaultRenderer"));
    // The fine grid is stored as the fraction, not as the percentage shown in the box.
    EXPECT_EQ(Store().value("RulersAndGuides/RuleFineGrid").toString(), QStringLiteral("4"));
    EXPECT_EQ(Store().value("Colors/ColorJointPoint").toString(), QStringLiteral("33023"));
}

TEST_F(Settings, StoredValuesTheProgramCannotUseTakeTheDefault)
{
    using modSettings::Id;
    using Value = std::variant<std::int32_t, double, const char*>;
    struct Case {
        Id id;
        const char* stored;
        Value expected;
    };
    // Unit and renderer names must match a choice exactly, case included, so "CM" falls back.
    // History steps must be a whole number of 1 or more. Colours must lie in 0 to 16777215
    // (0xFFFFFF). A colour with a fraction rounds halves to the even neighbour: 12.5 gives 12 and
    // 13.5 gives 14. An update speed beyond 32 bits falls back, while negatives are kept for speed
    // and snap radius. "inf" is refused as a snap radius.
    const Case cases[] = {
        {Id::RulerMode, "furlong", "cm"},
        {Id::RulerMode, "CM", "cm"},
        {Id::RulerMode, "", "cm"},
        {Id::RulerMode, "Inch", "Inch"},
        {Id::DefaultRenderer, "Software", "Hardware"},
        {Id::DefaultRenderer, "DirectX Reference Renderer", "DirectX Reference Renderer"},
        {Id::HistorySteps, "abc", 255},
        {Id::HistorySteps, "-5", 255},
        {Id::HistorySteps, "0", 255},
        {Id::HistorySteps, "0.5", 255},
        {Id::HistorySteps, "1", 1},
        {Id::HistorySteps, "2147483647", 2147483647},
        {Id::ColorMeshPoint, "zzz", 0x0000FF},
        {Id::ColorGrid, "-1", 0x969696},
        {Id::ColorGrid, "16777216", 0x969696},
        {Id::ColorGrid, "16777215", 0xFFFFFF},
        {Id::ColorMesh, "12.5", 12},
        {Id::ColorGrid, "13.5", 14},
        {Id::DisplayUpdateSpeed, "99999999999", 0},
        {Id::DisplayUpdateSpeed, "-3", -3},
        {Id::DisplaySnapRadius, "", 5.0},
        {Id::DisplaySnapRadius, "inf", 5.0},
        {Id::DisplaySnapRadius, "-2.25", -2.25},
        {Id::RuleFineGrid, "x", 4.0},
    };
    for (const Case& c : cases) {
        const modSettings::Setting& row = modSettings::Row(c.id);
        SCOPED_TRACE(row.Key + std::string(" = ") + c.stored);
        // Each case starts from an empty store and cleared globals, so only its own text is read.
        Store().clear();
        modSettings::ClearValues();
        Store().setValue(QString::fromLatin1(row.Group) + '/' + QString::fromLatin1(row.Key),
                         QString::fromLatin1(c.stored));
        modSettings::LoadSettings();
        EXPECT_EQ(Text(row.Global), Text(c.expected));
    }
    // A later load does not keep the value of the previous one.
    Store().clear();
    // A valid value is loaded first, so the second load must itself reset the global to 255 rather
    // than keep 12.
    Store().setValue("Display/HistorySteps", "12");
    modSettings::LoadSettings();
    Store().setValue("Display/HistorySteps", "abc");
    modSettings::LoadSettings();
    EXPECT_EQ(modSettings::HistorySteps, 255);
}

TEST_F(Settings, FineGridIsTypedAsAPercentage)
{
    modSettings::LoadSettings();
    auto d = Open();
    // A number typed without % is still read as a percentage: 250 becomes 2.5.
    d->txtRulerFineGrid->setText("250");
    d->cmdSave->click();
    EXPECT_EQ(Store().value("RulersAndGuides/RuleFineGrid").toString(), QStringLiteral("2.5"));
    EXPECT_EQ(modSettings::RuleFineGrid, 2.5);
    d = Open();
    EXPECT_EQ(d->txtRulerFineGrid->text(), QStringLiteral("250%"));
    // A text that is no number leaves the fine grid as it was.
    d->txtRulerFineGrid->setText("abc");
    d->cmdSave->click();
    EXPECT_EQ(modSettings::RuleFineGrid, 2.5);
    // No lower bound is applied: -50% is taken and gives -0.5.
    d->txtRulerFineGrid->setText("-50%");
    d->cmdSave->click();
    EXPECT_EQ(modSettings::RuleFineGrid, -0.5);
}

TEST_F(Settings, SliderIsMirrored)
{
    modSettings::LoadSettings();
    // The stored speed is 250 minus the position: 0 gives 250, 250 gives 0 and 50 gives 200.
    const std::pair<int, int> cases[] = {{0, 250}, {250, 0}, {50, 200}};
    for (const auto& [position, stored] : cases) {
        auto d = Open();
        d->SliderDisplayUpdateSpeed->setValue(position);
        d->cmdSave->click();
        EXPECT_EQ(Store().value("Display/DisplayUpdateSpeed").toString(), QString::number(stored));
        EXPECT_EQ(modSettings::DisplayUpdateSpeed, stored);
    }
}

TEST_F(Settings, ApplyThenCancelKeepsAndEnterConfirms)
{
    modSettings::LoadSettings();
    auto d = Open();
    d->txtHistorySteps->setText("12");
    // Apply stores the value and keeps the dialog open.
    d->cmdSave->click();
    EXPECT_TRUE(d->isVisible());
    d->txtHistorySteps->setText("40");
    // Cancel after Apply keeps what Apply stored (12) and drops the 40 typed since.
    d->cmdClose->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(modSettings::HistorySteps, 12);
    EXPECT_EQ(Store().value("Display/HistorySteps").toString(), QStringLiteral("12"));

    // Enter in a text box and in an editable list confirms everything.
    const std::vector<std::pair<const char*, std::function<QWidget*(frmSettings&)>>> targets = {
        {"text box", [](frmSettings& s) { return s.txtSnapRadius; }},
        {"list", [](frmSettings& s) { return s.cboModeRuler; }},
        {"cancel button", [](frmSettings& s) { return s.cmdClose; }},
    };
    // The count goes up for each target, so each pass stores a value that differs from the pass
    // before.
    int steps = 20;
    for (const auto& [name, target] : targets) {
        SCOPED_TRACE(name);
        d = Open(QStringLiteral("ActionSetDisplayOptions"));
        d->txtHistorySteps->setText(QString::number(++steps));
        d->cboModeRuler->setEditText("furlong");
        // Return on the Cancel button also confirms, as the expectations below show for all three
        // targets.
        QTest::keyClick(target(*d), Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(modSettings::HistorySteps, steps);
        // A typed unit is stored as typed; one the program does not know loads as cm.
        EXPECT_EQ(Store().value("RulersAndGuides/RulerMode").toString(), QStringLiteral("furlong"));
        // The loaded global falls back to cm because "furlong" is not a known unit, although the
        // text is stored as typed.
        EXPECT_EQ(modSettings::RulerMode, QStringLiteral("cm"));
    }
}

TEST_F(Settings, HistoryStepsBelowOneAreRefusedAsOutOfRange)
{
    modSettings::LoadSettings();
    const std::vector<std::pair<const char*, std::function<void(frmSettings&)>>> gestures = {
        {"OK", [](frmSettings& s) { s.CmdOK->click(); }},
        {"Apply", [](frmSettings& s) { s.cmdSave->click(); }},
        {"Enter", [](frmSettings& s) { QTest::keyClick(s.txtHistorySteps, Qt::Key_Return); }},
    };
    // Each refused value is tried with OK, Apply and Enter. The snap radius of 9 shows that a
    // refusal stores none of the other changes either.
    for (const char* typed : {"0", "-5", "0.5"}) {
        for (const auto& [name, press] : gestures) {
            SCOPED_TRACE(typed + std::string(" ") + name);
            auto d = Open(QStringLiteral("ActionSetDisplayOptions"));
            d->txtSnapRadius->setText("9");
            d->txtHistorySteps->setText(QString::fromLatin1(typed));
            {
                // The range in the message starts at 1 and ends at the 32-bit maximum, the same
                // bounds the loader applies.
                ScriptedMessages m{{"Enter a Numeric Value between 1 and 2147483647"}};
                press(*d);
            }
            EXPECT_TRUE(d->isVisible());
            EXPECT_TRUE(Store().allKeys().isEmpty());
            EXPECT_EQ(modSettings::HistorySteps, 255);
            EXPECT_EQ(modSettings::DisplaySnapRadius, 5);
            // The box gets the current value back, selected and focused, so the next key replaces
            // it.
            EXPECT_EQ(d->txtHistorySteps->text(), QStringLiteral("255"));
            EXPECT_EQ(d->txtHistorySteps->selectedText(), QStringLiteral("255"));
            EXPECT_EQ(d->focusWidget(), d->txtHistorySteps);
        }
    }
    // 1 is taken; a text that is no number writes nothing, as before.
    auto d = Open(QStringLiteral("ActionSetDisplayOptions"));
    d->txtHistorySteps->setText("1");
    d->cmdSave->click();
    EXPECT_EQ(modSettings::HistorySteps, 1);
    // A text that is no number is not refused with a message: OK closes the dialog, and the store
    // keeps the 1 that Apply wrote.
    d->txtHistorySteps->setText("abc");
    d->CmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Store().value("Display/HistorySteps").toString(), QStringLiteral("1"));
}

TEST_F(Settings, AStoreThatCannotBeWrittenIsToldOnce)
{
    // The store's folder lies under a regular file, so no user can make it.
    const QString kept = QFileInfo(QFileInfo(Store().fileName()).path()).path();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The settings path is pointed below a regular file, so the folder for the store can never be
    // created.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.filePath("blocker/settings"));
    const QString file = Store().fileName();
    EXPECT_TRUE(file.startsWith(dir.filePath("blocker/")));

    modSettings::LoadSettings();
    auto d = Open(QStringLiteral("ActionSetDisplayOptions"));
    d->txtHistorySteps->setText("12");
    {
        // The message names the store file and is scripted once; the size check below proves it
        // came only once.
        ScriptedMessages m{{"The settings could not be written to " + file + ". Changed settings will not be kept"}};
        d->cmdSave->click();
        EXPECT_EQ(m.Shown().size(), 1);
    }
    // The change holds for this run, and later writes say nothing more.
    EXPECT_EQ(modSettings::HistorySteps, 12);
    d->txtHistorySteps->setText("13");
    d->CmdOK->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(modSettings::HistorySteps, 13);
    // Saver and loader still agree within this run, although the file is never created.
    modSettings::SaveColorGrid(0x123456);
    modSettings::LoadSettings();
    EXPECT_EQ(modSettings::ColorGrid, 0x123456);
    EXPECT_FALSE(QFileInfo(file).exists());

    // What the other store holds is its own.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kept);
    EXPECT_EQ(QFileInfo(Store().fileName()).path(), kept + "/Corvane");
    modSettings::LoadSettings();
    EXPECT_EQ(modSettings::HistorySteps, 255);
    EXPECT_EQ(modSettings::ColorGrid, 0x969696);
}

// A store keeps the first error it met: a settings file damaged since it
// was last read gives a format error, which must not hide a write that
// then fails (a file size limit stands in for a full disk).
TEST_F(Settings, AWriteThatFailsAfterADamagedFileWasReadIsTold)
{
    const QString kept = QFileInfo(QFileInfo(Store().fileName()).path()).path();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The store is put in a fresh folder, so the damage done below touches no other file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString file = Store().fileName();

    modSettings::LoadSettings();
    auto d = Open(QStringLiteral("ActionSetDisplayOptions"));
    d->txtHistorySteps->setText("11");
    // The first Apply creates the file.
    d->cmdSave->click();
    ASSERT_TRUE(QFileInfo(file).exists());
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // An unclosed section header leaves the file damaged for the next read.
        ASSERT_GT(f.write("[Display\nHistorySteps=7\n"), 0);
    }
    {
        ScriptedMessages m{{"The settings could not be written to " + file + ". Changed settings will not be kept"}};
        {
            // The first write after the damaged file was read, on its own.
            FileSizeLimit limit(5);
            ASSERT_TRUE(limit.Set());
            modSettings::SaveColorGrid(0x123456);
        }
        EXPECT_EQ(m.Shown().size(), 1);
        {
            // Told once: later failing writes say nothing more.
            FileSizeLimit limit(5);
            ASSERT_TRUE(limit.Set());
            d->txtHistorySteps->setText("13");
            d->cmdSave->click();
        }
        // The second failing write adds no message.
        EXPECT_EQ(m.Shown().size(), 1);
    }
    // The global takes the applied value although the store could not keep it.
    EXPECT_EQ(modSettings::HistorySteps, 13);
    // The dialog is destroyed before the settings path is restored.
    d.reset();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, kept);
}

TEST_F(Settings, ActionWordChoosesTheTab)
{
    // An empty or unknown action word opens on the colour tab.
    const std::pair<const char*, QString> cases[] = {
        {"ActionSetColorOptions", "FrameColorSettings"}, {"ActionSetRulerOptions", "FrameRulerSettings"},
        {"ActionSetDisplayOptions", "frameDisplay"},     {"", "FrameColorSettings"},
        {"Whatever", "FrameColorSettings"}};
    for (const auto& [action, frame] : cases) {
        SCOPED_TRACE(action);
        auto d = Open(QString::fromLatin1(action));
        for (QGroupBox* f : {d->FrameColorSettings, d->FrameRulerSettings, d->frameDisplay})
            EXPECT_EQ(f->isVisible(), f->objectName() == frame) << f->objectName().toStdString();
    }
}

TEST_F(Settings, ColourBoxesAskForAColourAndOKStoresIt)
{
    modSettings::LoadSettings();
    auto d = Open(QStringLiteral("ActionSetRulerOptions"));
    // The first click gets blue and the second is cancelled, so the guide colour keeps its
    // default.
    ScriptedColors c{0x0000FF, std::nullopt};
    QTest::mouseClick(d->picColorGrid, Qt::LeftButton);
    QTest::mouseClick(d->picColorGuide, Qt::LeftButton);
    // The colour dialog opens on the grid colour as it is now.
    EXPECT_EQ(c.Calls().first().Initial, 0x969696);
    EXPECT_EQ(modSettings::ColorGrid, 0x969696);  // nothing before OK
    d->CmdOK->click();
    EXPECT_EQ(modSettings::ColorGrid, 0x0000FF);
    EXPECT_EQ(modSettings::GuideColor, 0x323232);
    // 0x0000FF is stored as decimal 255.
    EXPECT_EQ(Store().value("Colors/ColorGrid").toString(), QStringLiteral("255"));
}

TEST_F(Settings, ApplyRefreshesTheActiveDocument)
{
    FakeDocument doc;
    modGlobal::SetActiveDocumentWindow(&doc);
    // 4660 in the store reaches the document's canvas background as soon as settings load.
    Store().setValue("Colors/ColorViewportBG", "4660");
    modSettings::LoadSettings();
    EXPECT_EQ(doc.CanvasBackColor, 4660);
    auto d = Open();
    d->cmdSave->click();
    // One Apply refreshes the document once and rebuilds its guide list once.
    EXPECT_EQ(doc.Refreshes, 1);
    EXPECT_EQ(doc.GuideLists, 1);
    d->cmdClose->click();
}

TEST_F(Settings, FillUnitComboAndAccessibleNames)
{
    modSettings::RulerMode = "Inch";
    QComboBox combo;
    combo.setEditable(true);
    // An empty unit selects the current RulerMode: Inch is the fourth of the four items.
    modSettings::FillUnitCombo(&combo, "");
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Pixels"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Inch"));
    EXPECT_EQ(combo.currentIndex(), 3);
    // A unit passed in overrides RulerMode.
    modSettings::FillUnitCombo(&combo, "mm");
    EXPECT_EQ(combo.currentText(), QStringLiteral("mm"));
    EXPECT_EQ(combo.currentIndex(), 2);

    auto d = Open();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Settings"));
    EXPECT_FALSE(d->cmdDXDiag->isEnabled());
    // Each list is on the item it shows: one Up key shows the one before.
    EXPECT_EQ(ListsOffTheirItem(d.get()), "");
    EXPECT_EQ(d->cboModeRuler->currentText(), QStringLiteral("Inch"));
    QTest::keyClick(d->cboModeRuler, Qt::Key_Up);
    EXPECT_EQ(d->cboModeRuler->currentText(), QStringLiteral("mm"));
    // Every named control has an accessible name; Qt's own children, named with "qt_", are
    // skipped.
    for (QWidget* w : d->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
            continue;
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
        EXPECT_TRUE(i && !i->text(QAccessible::Name).isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(d->picColorRulerFG->accessibleName(), QStringLiteral("Ruler Foreground  Color"));
}

TEST_F(Settings, ShowSettingsDialogReturnsWhenClosedWithoutStoring)
{
    modSettings::LoadSettings();
    QString tab;
    // The timer fires inside ShowSettingsDialog's modal loop, once the dialog is up.
    QTimer::singleShot(0, [&] {
        frmSettings* d = frmSettings::Current();
        ASSERT_TRUE(d);
        tab = d->TabStrip->tabText(d->TabStrip->currentIndex());
        d->txtHistorySteps->setText("7");
        d->close();  // the close box, like Cancel
    });
    modSettings::ShowSettingsDialog(QStringLiteral("ActionSetRulerOptions"));
    EXPECT_EQ(tab, QStringLiteral("Rulers and Guides"));
    // Closing the dialog also clears Current.
    EXPECT_EQ(frmSettings::Current(), nullptr);
    // Closing with the close box stores nothing, like Cancel: the 7 typed is dropped.
    EXPECT_EQ(modSettings::HistorySteps, 255);
    EXPECT_TRUE(Store().allKeys().isEmpty());
}

// Program Settings opened from the frame's menu on a 1024 x 600 screen, an
// 800 x 500 one at double scale and a 640 x 400 one, with the pointer near
// each corner: the dialog's frame and every control of each tab lie on the
// screen.
TEST_F(ShellTest, ProgramSettingsOpensWhollyOnASmallScreen)
{
    auto* item = Frame->findChild<QAction*>(QStringLiteral("mnuToolsProgramSettings"));
    ASSERT_TRUE(item);
    // Each small screen is tried with the pointer near each corner of its usable area, since the
    // dialog may open near the pointer.
    for (const QScreen* small : ShortScreens()) {
        ASSERT_TRUE(small);
        const QRect room = small->availableGeometry();
        for (const QPoint& pointer : NearCorners(room)) {
            SCOPED_TRACE(testing::Message() << small->name().toStdString() << " " << pointer.x() << "," << pointer.y());
            QCursor::setPos(pointer);
            int tabs = 0;
            // This runs once the menu action has put up the dialog. It visits each tab in turn,
            // and tabs ends as the number of tabs seen.
            QTimer::singleShot(0, [&] {
                frmSettings* d = frmSettings::Current();
                ASSERT_TRUE(d);
                for (tabs = 0; tabs < d->TabStrip->count(); ++tabs) {
                    d->TabStrip->setCurrentIndex(tabs);
                    // Only what lies outside the screen's usable area after the dialog has settled
                    // is reported, one list per tab.
                    EXPECT_EQ(OutOfReachOnceSettled(d, room), QStringList()) << tabs;
                }
                d->cmdClose->click();
            });
            item->trigger();
            // Three tabs show that every tab was checked before Cancel closed the dialog.
            EXPECT_EQ(tabs, 3);
            EXPECT_EQ(frmSettings::Current(), nullptr);
        }
    }
}

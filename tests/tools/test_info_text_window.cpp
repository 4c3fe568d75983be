// The "Info Text" dialog opened by the text tool on the real window.
#include "ScriptedDialogs.h"
#include "commands/CommandsFixture.h"
#include "model/clsMesh.h"
#include "platform/Dialogs.h"
#include "shell/ColorBox.h"
#include "tools/frmInfoText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace testsupport;

class InfoTextWindow : public CommandTest {
protected:
    // Clicks the canvas with the text tool and lets `act` work the dialog.
    void Open(int x, int y, std::function<void(frmInfoText*)> act)
    {
        if (!modUI::InfoTextToolActive)
            QTest::keyClick(W, Qt::Key_T);
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = qobject_cast<frmInfoText*>(QApplication::activeModalWidget())) {
                opened = true;
                act(d);
                if (d->isVisible())
                    d->reject();
            }
        });
        Click(Qt::LeftButton, x, y);
        EXPECT_TRUE(opened);
    }
    std::shared_ptr<clsMesh> Doc() const { return W->GetMeshEngine(); }
};

TEST_F(InfoTextWindow, OkStoresANewTextAtTheClickWithOneStep)
{
    Doc()->Zoom(200);
    Open(120, 60, [](frmInfoText* d) {
        EXPECT_EQ(d->windowTitle(), "Info Text");
        EXPECT_EQ(d->txtFontName->text(), "Arial");
        EXPECT_EQ(d->txtFontSize->text(), "10");
        EXPECT_TRUE(d->txtText->toPlainText().isEmpty());
        d->txtText->setPlainText("Hello");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    const InfoText t = Doc()->InfoTextList().at(1);
    EXPECT_EQ(t.Points[1].X, 60);
    EXPECT_EQ(t.Points[1].Y, 30);
    EXPECT_EQ(t.FontName, "Arial");
    EXPECT_EQ(Steps(), QStringList{"Add/Edit Text/InfoText"});
}

TEST_F(InfoTextWindow, ApplyApplyOkMakeOneTextAndThreeSteps)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtText->setPlainText("one\ntwo");
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Steps(), QStringList(3, "Add/Edit Text/InfoText"));
    // Reopened on the text: its lines come back.
    Open(42, 42, [](frmInfoText* d) { EXPECT_EQ(d->txtText->toPlainText(), "one\ntwo"); });
    EXPECT_EQ(Steps().size(), 3);
}

TEST_F(InfoTextWindow, CancelAfterApplyKeepsTheText)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtText->setPlainText("kept");
        QTest::mouseClick(d->cmdApply, Qt::LeftButton);
        d->txtText->setPlainText("dropped");
        QTest::mouseClick(d->cmdClose, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Doc()->InfoTextList().at(1).Text, "kept");
    EXPECT_EQ(Steps().size(), 1);
}

TEST_F(InfoTextWindow, ASizeThatIsNotANumberStoresNothingButRecordsTheStep)
{
    Open(40, 40, [](frmInfoText* d) {
        d->txtFontSize->setText("big");
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(Doc()->InfoTextCount, 0);
    EXPECT_EQ(Steps().size(), 1);
}

TEST_F(InfoTextWindow, TheFontAndColourDialogsFillTheFieldsOnlyWhenChosen)
{
    QList<QFont> asked;
    std::optional<QFont> answer;
    platform::SetFontDialogHandler([&](const platform::FontDialogCall& c) {
        asked.append(c.Initial);
        return answer;
    });
    ScriptedColors colours({std::nullopt, 0x0000FF});
    Open(40, 40, [&](frmInfoText* d) {
        d->txtFontSize->setText("12");
        d->chkFontBold->setChecked(true);
        QTest::mouseClick(d->cmdBrowseFont, Qt::LeftButton);  // cancelled
        EXPECT_EQ(d->txtFontName->text(), "Arial");
        QFont chosen(QStringLiteral("Liberation Serif"));
        chosen.setPointSizeF(14);
        chosen.setBold(false);
        answer = chosen;
        QTest::mouseClick(d->cmdBrowseFont, Qt::LeftButton);
        EXPECT_EQ(d->txtFontName->text(), "Liberation Serif");
        EXPECT_EQ(d->txtFontSize->text(), "14");
        EXPECT_FALSE(d->chkFontBold->isChecked());
        QTest::mouseClick(d->picFontColor, Qt::LeftButton);  // cancelled
        EXPECT_EQ(d->picFontColor->Color(), 0);
        QTest::mouseClick(d->picFontColor, Qt::LeftButton);
        EXPECT_EQ(d->picFontColor->Color(), 0x0000FF);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    platform::SetFontDialogHandler({});
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].family(), "Arial");
    EXPECT_EQ(asked[0].pointSizeF(), 12);
    EXPECT_TRUE(asked[0].bold());
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_EQ(Doc()->InfoTextList().at(1).FontName, "Liberation Serif");
    EXPECT_EQ(Doc()->InfoTextList().at(1).Color, 0x0000FF);
}

// Opened on a text, the dialog shows its size rounded to one decimal,
// a half to the even neighbour.
TEST_F(InfoTextWindow, TheSizeOfATextShowsRoundedToOneDecimal)
{
    struct Case {
        double Size;
        const char* Shown;
    };
    for (const Case& c : {Case{9.87, "9.9"}, Case{12.25, "12.2"}}) {
        std::int32_t index = 0;
        double size = c.Size;
        Doc()->InfoTextSet(W->CanvasSurface(), index, 40, 40, QStringLiteral("Hello"), QStringLiteral("Arial"), size,
                           false, 0, false);
        ASSERT_EQ(Doc()->InfoTextList().at(index).FontSize, c.Size);
        Open(42, 42, [&](frmInfoText* d) { EXPECT_EQ(d->txtFontSize->text(), c.Shown) << c.Size; });
    }
}

// The dialog's controls as the user meets them: the "Size" label at its box,
// a bold "B" button that stays down, and a border that cannot be dragged.
TEST_F(InfoTextWindow, SizeLabelBoldButtonAndFixedBorder)
{
    Open(40, 40, [](frmInfoText* d) {
        const QLabel* size = nullptr;
        for (const QLabel* label : d->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Size"))
                size = label;
        ASSERT_TRUE(size);
        EXPECT_TRUE(size->isVisible());
        EXPECT_EQ(size->buddy(), d->txtFontSize);

        auto* bold = d->findChild<QPushButton*>(QStringLiteral("chkFontBold"));
        ASSERT_TRUE(bold);
        EXPECT_EQ(bold->text(), QStringLiteral("B"));
        EXPECT_TRUE(bold->font().bold());
        EXPECT_FALSE(bold->isChecked());
        QTest::mouseClick(bold, Qt::LeftButton);
        EXPECT_TRUE(bold->isChecked());  // stays down

        EXPECT_TRUE(d->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(Doc()->InfoTextCount, 1);
    EXPECT_TRUE(Doc()->InfoTextList().at(1).FontBold);
}

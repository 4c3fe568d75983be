// Typing into a text box or an editable combo box as the user does: the old
// text selected and deleted, then the new text keyed in.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

inline void TypeText(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

inline void TypeComboText(QComboBox* box, const QString& text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

}  // namespace testsupport

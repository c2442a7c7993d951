#pragma once
// A row of picture buttons numbered from 1; a click runs ButtonClick with the
// button's number.
#include "toolkit/Control.h"
#include <QList>
#include <QPixmap>
#include <QToolBar>

class Toolbar : public QToolBar, public Control {
    Q_OBJECT
public:
    Toolbar(Form* form, QWidget* container, const QString& name);
    // Buttons are numbered from 1 in the order added; a separator takes a number too.
    int AddButton(const QString& iconPath, const QString& toolTip = QString());
    int AddButton(const QPixmap& picture, const QString& toolTip = QString());
    int AddSeparator();
    // Room of the given width between groups of buttons; it does nothing when clicked.
    int AddPlaceholder(int widthTwips);
    void SetButtonToolTip(int index, const QString& tip);
    QString ButtonToolTip(int index) const;
    void SetButtonEnabled(int index, bool on);
    void SetButtonPicture(int index, const QPixmap& p);
    QPixmap ButtonPicture(int index) const;
    QWidget* ButtonWidget(int index) const;  // the button the user clicks (none for a separator)
    void ClickButton(int index);         // as a user's click
    int ButtonCount() const { return m_actions.size(); }
    // Aligned to the top: across the whole width of its window, also when that changes.
    void SetAlignTop(bool on);
    IndexHandler ButtonClick;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QAction*> m_actions;
    bool m_alignTop = false;
};

#pragma once
// A drop-down list, or a combo that accepts typed text; setting its text or
// index in code runs Click, also for the entry already shown.
#include "toolkit/BindableControl.h"
#include "toolkit/Control.h"
#include <QComboBox>

// Drop-down list: entries only from its list.
class ComboBox : public QComboBox, public Control, public BindableControl {
    Q_OBJECT
public:
    ComboBox(Form* form, QWidget* container, const QString& name, int index = -1);
    QString Text() const;
    // Drop-down list: an entry (runs Click) or ToolkitError. Editable: any
    // text, the equal entry becomes the current one; runs nothing.
    void SetText(const QString& s);
    bool Editable() const { return isEditable(); }
    void SetEditable(bool on);           // a combo that accepts typed text
    int MaxLength() const;
    void SetMaxLength(int n);            // editable only; 0 = no limit
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int i);           // -1 clears the selection; runs Click
    void AddItem(const QString& s);
    void AddItems(const QStringList& entries);  // as AddItem for each, in one insertion
    void RemoveItem(int i);
    void Clear();                        // runs nothing
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    int FindEntry(const QString& s) const;  // exact, -1 when none
    Handler Click;
    Handler Change;                      // editable: the user changed the typed text
    // KeyDown (every control's) runs also while the text is typed: the combo
    // keeps the focus and gets every key first.

    void showBoundValue(const QVariant& v) override;
    QVariant boundValue() const override;

    void hidePopup() override;

private:
    void fireClick();
    bool m_ausListe = false;  // the list was just closed by a choice in it
};

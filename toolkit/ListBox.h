#pragma once
// A list of entries, single or multiple choice, or with a check box per entry;
// setting the choice in code runs Click.
#include "toolkit/Control.h"
#include <QListWidget>

class ListBox : public QListWidget, public Control {
    Q_OBJECT
public:
    ListBox(Form* form, QWidget* container, const QString& name, int index = -1);
    void SetCheckBoxStyle(bool on);      // a check box per entry
    void AddItem(const QString& s);
    void AddItems(const QStringList& entries);  // as AddItem for each
    void Clear();
    int ListCount() const { return count(); }
    QString List(int i) const;
    int ListIndex() const { return currentRow(); }
    void SetListIndex(int i);            // runs Click
    bool Selected(int i) const;          // ticked (check-box style) or selected
    void SetSelected(int i, bool on);    // runs Click
    QString Text() const;
    void SetText(const QString& s);      // runs Click
    void SetMultiSelect(bool on);
    Handler Click;
    Handler DblClick;
    IndexHandler ItemCheck;              // check-box style: entry ticked or cleared by the user

private:
    void fireClick();
    bool m_checkStyle = false;
    bool m_inCode = false;
};

#include "toolkit/ComboBox.h"
#include "toolkit/Dialogs.h"
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

ComboBox::ComboBox(Form* form, QWidget* container, const QString& name, int index)
    : QComboBox(parentFor(form, container)), Control(this, form, container, name, index)
{
    setEditable(false);
    setCurrentIndex(-1);
    // A user's choice, also of the entry shown. Typed text that merely equals
    // an entry (Qt reports it when the typing ends) is no choice from the list.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (isEditable() && !m_ausListe)
            return;
        m_ausListe = false;
        markEdited();
        fireClick();
    });
}

void ComboBox::hidePopup()
{
    // A choice in the list closes it and is reported right after; hiding the
    // combo itself closes no open list.
    m_ausListe = view() && view()->isVisible();
    QComboBox::hidePopup();
    QTimer::singleShot(0, this, [this] { m_ausListe = false; });
}

QString ComboBox::Text() const
{
    if (isEditable())
        return currentText();
    return currentIndex() < 0 ? QString() : currentText();
}

void ComboBox::SetEditable(bool on)
{
    if (on == isEditable())
        return;
    setEditable(on);
    if (on) {
        setInsertPolicy(QComboBox::NoInsert);  // typed text never becomes an entry
        setCompleter(nullptr);
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            markEdited();
            if (Change)
                runHandler(Change);
        });
    }
}

int ComboBox::MaxLength() const
{
    const int n = lineEdit() ? lineEdit()->maxLength() : 0;
    return n == 32767 ? 0 : n;
}

void ComboBox::SetMaxLength(int n)
{
    if (!lineEdit())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    lineEdit()->setMaxLength(n > 0 ? n : 32767);
}

int ComboBox::FindEntry(const QString& s) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == s)
            return i;
    }
    return -1;
}

void ComboBox::SetText(const QString& s)
{
    const int i = FindEntry(s);
    if (isEditable()) {
        setCurrentIndex(i);
        setEditText(s);
        markEdited();
        return;
    }
    if (i < 0)
        throw ToolkitError(ToolkitError::InvalidText, QStringLiteral("'Text' property is read-only"));
    setCurrentIndex(i);
    markEdited();
    fireClick();
}

void ComboBox::SetListIndex(int i)
{
    if (i < -1 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    setCurrentIndex(i);
    markEdited();
    fireClick();
}

void ComboBox::AddItem(const QString& s) { AddItems(QStringList{s}); }

// One insertion for a whole list: the model tells its views once, not per entry.
void ComboBox::AddItems(const QStringList& entries)
{
    const int keep = currentIndex();
    insertItems(count(), entries);
    if (currentIndex() != keep)
        setCurrentIndex(keep);  // adding selects nothing
}

void ComboBox::RemoveItem(int i)
{
    if (i < 0 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid argument"));
    const int cur = currentIndex();
    removeItem(i);
    // The entry shown stays shown; removing it leaves nothing selected.
    if (cur == i)
        setCurrentIndex(-1);
}

void ComboBox::Clear() { clear(); }

void ComboBox::fireClick()
{
    if (Click)
        runHandler(Click);
}

// Shows the column as a bound list would: the equal entry is selected and the
// click handler runs; a value that is no entry leaves nothing selected.
void ComboBox::showBoundValue(const QVariant& v)
{
    if (isEditable()) {
        SetText(DisplayText(v));
        return;
    }
    const int i = FindEntry(DisplayText(v));
    if (i < 0) {
        setCurrentIndex(-1);
        return;
    }
    setCurrentIndex(i);
    fireClick();
}

QVariant ComboBox::boundValue() const
{
    if (isEditable())
        return currentText().isEmpty() ? QVariant() : QVariant(currentText());
    return currentIndex() < 0 ? QVariant() : QVariant(currentText());
}

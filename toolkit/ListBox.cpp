/*
 * Wraps a Qt list widget so that choices made by the user and in code both end in Click. Qt's
 * signals report changes from either source, so the methods that fill, empty or choose set
 * m_inCode around the change and the signal handlers stay quiet meanwhile. The setters for the
 * choice then call fireClick themselves, once the flag is down again, whether or not the choice
 * moved.
 */
#include "toolkit/ListBox.h"
#include "toolkit/Dialogs.h"

ListBox::ListBox(Form* form, QWidget* container, const QString& name, int index)
    : QListWidget(parentFor(form, container)), Control(this, form, container, name, index)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_inCode)
            fireClick();
    });
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_inCode || !m_checkStyle)
            return;
        const int r = row(it);
        // The entry the user ticks or clears becomes the current one, as the
        // click handler reads the current entry.
        if (currentRow() != r) {
            // The flag mutes the selection signal here, or Click would run once for the move and
            // again for the tick.
            m_inCode = true;
            setCurrentRow(r);
            m_inCode = false;
        }
        if (ItemCheck)
            runHandler([this, r] { ItemCheck(r); });
        fireClick();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] {
        if (DblClick)
            runHandler(DblClick);
    });
}

void ListBox::SetCheckBoxStyle(bool on)
{
    m_inCode = true;
    m_checkStyle = on;
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (on) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            // Having a check state is what makes the box appear; switching the style on again
            // clears existing ticks.
            it->setCheckState(Qt::Unchecked);
        } else {
            it->setFlags(it->flags() & ~Qt::ItemIsUserCheckable);
            // Dropping the flag alone would leave the box drawn, so the stored check state goes
            // too.
            it->setData(Qt::CheckStateRole, QVariant());
        }
    }
    m_inCode = false;
}

void ListBox::AddItem(const QString& s) { AddItems(QStringList{s}); }

void ListBox::AddItems(const QStringList& entries)
{
    m_inCode = true;
    for (const QString& s : entries) {
        auto* it = new QListWidgetItem(s);
        if (m_checkStyle) {
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Unchecked);
        }
        addItem(it);
    }
    m_inCode = false;
}

void ListBox::Clear()
{
    m_inCode = true;
    clear();
    m_inCode = false;
}

QString ListBox::List(int i) const
{
    const QListWidgetItem* it = item(i);
    return it ? it->text() : QString();
}

void ListBox::SetListIndex(int i)
{
    // -1 means no choice and is allowed; with three entries, -1 to 2 pass and 3 throws before
    // anything changes.
    if (i < -1 || i >= count())
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_inCode = true;
    setCurrentRow(i);
    if (i < 0)
        clearSelection();
    m_inCode = false;
    fireClick();
}

bool ListBox::Selected(int i) const
{
    const QListWidgetItem* it = item(i);
    if (!it)
        return false;
    return m_checkStyle ? it->checkState() == Qt::Checked : it->isSelected();
}

void ListBox::SetSelected(int i, bool on)
{
    QListWidgetItem* it = item(i);
    if (!it)
        throw ToolkitError(ToolkitError::InvalidProperty, QStringLiteral("Invalid property value"));
    m_inCode = true;
    if (m_checkStyle) {
        // The entry ticked or cleared becomes the marked one, as under the user's click.
        it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        setCurrentRow(i);
    } else if (on && selectionMode() == QAbstractItemView::SingleSelection) {
        // Single choice goes through the current row, so that ListIndex and Text follow; the
        // branch below changes only the entry's selection.
        setCurrentRow(i);
    } else {
        it->setSelected(on);
    }
    m_inCode = false;
    fireClick();
}

QString ListBox::Text() const
{
    const QListWidgetItem* it = currentItem();
    return it ? it->text() : QString();
}

void ListBox::SetText(const QString& s)
{
    int found = -1;
    // The first exact match wins, case included; without a match, found stays -1, which clears the
    // choice, and Click still runs.
    for (int i = 0; i < count() && found < 0; ++i) {
        if (item(i)->text() == s)
            found = i;
    }
    m_inCode = true;
    setCurrentRow(found);
    if (found < 0)
        clearSelection();
    m_inCode = false;
    fireClick();
}

void ListBox::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::fireClick()
{
    if (Click)
        runHandler(Click);
}

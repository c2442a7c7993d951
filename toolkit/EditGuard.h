#pragma once
// A write a window makes through its data sources (AddNew or Edit, field
// values, Update) may be refused: a value the column cannot take, a lock of
// another program, a full disk. The guard cancels the pending edit of each of
// its data sources when the scope is left by that failure, so that no data
// source stays in edit mode for a later move or unload to drop without a word;
// the failure itself goes on to the handler's edge, which shows it.
#include "data/DataSource.h"
#include <QList>
#include <exception>
#include <initializer_list>

class EditGuard {
public:
    EditGuard(std::initializer_list<DataSource*> sources) : m_sources(sources), m_exceptions(std::uncaught_exceptions()) {}
    ~EditGuard()
    {
        if (std::uncaught_exceptions() <= m_exceptions)
            return;
        for (DataSource* ds : m_sources)
            if (ds && ds->GetEditMode() != DataSource::EditMode::None)
                ds->CancelUpdate();
    }
    EditGuard(const EditGuard&) = delete;
    EditGuard& operator=(const EditGuard&) = delete;

private:
    QList<DataSource*> m_sources;
    int m_exceptions;
};

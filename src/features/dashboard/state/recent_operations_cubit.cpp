#include "features/dashboard/state/recent_operations_cubit.h"

#include <QtConcurrent/QtConcurrentRun>

RecentOperationsCubit::RecentOperationsCubit(Dependencies dependencies, QObject* parent)
    : QObject(parent), m_deps(std::move(dependencies)) {
    connect(&m_read, &QFutureWatcherBase::finished, this, &RecentOperationsCubit::readFinished);
}

RecentOperationsCubit::~RecentOperationsCubit() {
    // A read still running is left to finish on its own: it holds copies
    // only, and its result has nobody to reach.
    m_read.disconnect(this);
}

void RecentOperationsCubit::start() {
    reload(false);
    ActivityLogger::listen(this, [this](const QList<ActivityLog>&) { reload(true); });
}

void RecentOperationsCubit::reload(bool silent) {
    if (!silent && !m_loading) {
        m_loading = true;
        emit changed();
    }
    startRead();
}

void RecentOperationsCubit::loadMore() {
    if (m_loadingMore) return;
    m_loadingMore = true;
    m_limit += kDaysPerStep;
    emit changed();
    startRead();
}

void RecentOperationsCubit::startRead() {
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    if (!m_deps.readGroups) {
        m_loading = m_loadingMore = false;
        emit changed();
        return;
    }
    m_reading = true;
    m_readLimit = m_limit;
    m_read.setFuture(QtConcurrent::run(m_deps.readGroups, m_limit, m_deps.onlyAccount));
}

void RecentOperationsCubit::readFinished() {
    m_reading = false;
    m_groups = m_read.result();
    if (!m_readAgain) m_loading = false;
    // "Load more" ends with the first read that asked for the raised limit.
    if (m_readLimit >= m_limit) m_loadingMore = false;
    if (m_readAgain) {
        m_readAgain = false;
        startRead();
    }
    emit changed();
}

/*
 * Keeps the pages in a QStackedWidget whose highest index is the top of the stack. New pages come
 * in through push and old ones go out through retire; a replacement is shown before the old pages
 * leave, so the stack does not pass through an empty state.
 */
#include "core/ui/navigation/app_navigator.h"

#include <QStackedWidget>

AppNavigator& AppNavigator::instance() {
    static AppNavigator* navigator = new AppNavigator();
    return *navigator;
}

void AppNavigator::setHost(QStackedWidget* host) { m_host = host; }

void AppNavigator::retire(QWidget* page) {
    if (!page) return;
    // removeWidget leaves the page a child of the stack, so it still has to be deleted here.
    m_host->removeWidget(page);
    page->hide();
    page->deleteLater();
}

void AppNavigator::push(QWidget* page) {
    if (!m_host || !page) return;
    m_host->addWidget(page);
    m_host->setCurrentWidget(page);
    emit currentChanged(page);
}

void AppNavigator::replace(QWidget* page) {
    if (!m_host || !page) return;
    // Taken before push, which changes what current() returns.
    QWidget* top = current();
    push(page);
    retire(top);
}

void AppNavigator::pop() {
    if (!m_host || m_host->count() == 0) return;
    QWidget* top = current();
    retire(top);
    if (m_host->count() > 0) {
        m_host->setCurrentIndex(m_host->count() - 1);
        emit currentChanged(m_host->currentWidget());
    }
}

void AppNavigator::replaceAll(QWidget* page) {
    if (!m_host || !page) return;
    QList<QWidget*> old;
    for (int i = 0; i < m_host->count(); ++i) old << m_host->widget(i);
    push(page);
    for (QWidget* w : old) retire(w);
}

QWidget* AppNavigator::current() const {
    if (!m_host || m_host->count() == 0) return nullptr;
    return m_host->widget(m_host->count() - 1);
}

int AppNavigator::depth() const { return m_host ? m_host->count() : 0; }

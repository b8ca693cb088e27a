#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

// The process-wide registry of long-lived services, filled once at start.
// Three kinds of entry: a single instance made at registration, a lazy
// single instance made on first request, and a factory that makes a new
// object on every request.
class ServiceLocator {
public:
    enum class Kind { Singleton, LazySingleton, Factory };

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        add(typeid(T), Entry{Kind::Singleton, std::static_pointer_cast<void>(std::move(instance)), {}});
    }
    // A process-wide object the registry hands out but does not own.
    template <class T>
    void registerSingleton(T& instance) {
        registerSingleton<T>(std::shared_ptr<T>(&instance, [](T*) {}));
    }
    template <class T>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> maker) {
        add(typeid(T), Entry{Kind::LazySingleton, nullptr, [maker = std::move(maker)] {
                                 return std::static_pointer_cast<void>(maker());
                             }});
    }
    template <class T>
    void registerFactory(std::function<std::shared_ptr<T>()> maker) {
        add(typeid(T), Entry{Kind::Factory, nullptr, [maker = std::move(maker)] {
                                 return std::static_pointer_cast<void>(maker());
                             }});
    }

    template <class T>
    bool isRegistered() const {
        std::lock_guard lock(m_mutex);
        return m_entries.contains(typeid(T));
    }

    template <class T>
    std::shared_ptr<T> getShared() {
        std::function<std::shared_ptr<void>()> maker;
        {
            std::lock_guard lock(m_mutex);
            auto it = m_entries.find(typeid(T));
            if (it == m_entries.end())
                throw std::logic_error(std::string("Service not registered: ") + typeid(T).name());
            Entry& entry = it->second;
            if (entry.kind == Kind::Singleton || (entry.kind == Kind::LazySingleton && entry.instance))
                return std::static_pointer_cast<T>(entry.instance);
            maker = entry.maker;
        }
        // Made outside the lock: a maker may ask the registry for its own dependencies.
        auto made = maker();
        std::lock_guard lock(m_mutex);
        Entry& entry = m_entries.at(typeid(T));
        if (entry.kind == Kind::LazySingleton) {
            if (!entry.instance) entry.instance = made;
            return std::static_pointer_cast<T>(entry.instance);
        }
        return std::static_pointer_cast<T>(made);
    }

    template <class T>
    T& get() {
        return *getShared<T>();
    }

    // Tests only: forget every entry.
    void reset() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    struct Entry {
        Kind kind;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>()> maker;
    };

    void add(const std::type_info& type, Entry entry) {
        std::lock_guard lock(m_mutex);
        if (m_entries.contains(type))
            throw std::logic_error(std::string("Service already registered: ") + type.name());
        m_entries.emplace(type, std::move(entry));
    }

    mutable std::mutex m_mutex;
    std::unordered_map<std::type_index, Entry> m_entries;
};

// The one registry of the process.
ServiceLocator& getIt();

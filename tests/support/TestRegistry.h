#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

struct Entry
{
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<Entry> &registry();

template <typename T> struct Registrar
{
    explicit Registrar(const char *name)
    {
        registry().push_back({name, [] { return std::make_unique<T>(); }});
    }
};

} // namespace testsupport

// Registers a test class with the folder's test executable; the class is named as its file.
#define QZ_REGISTER_TEST(Class) static testsupport::Registrar<Class> qzRegistrar_##Class(#Class);

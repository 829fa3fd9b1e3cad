// Serialisable objects: each storable class has one CRuntimeClass that names it in archives,
// carries its schema number (the version of its stored layout) and creates empty instances
// while an archive is read.
#pragma once

#include <string_view>

class CArchive;
class CObject;

/// Run-time description of a storable class. Its name and schema are written into archives,
/// so both are part of every file format built on them.
struct CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_schema;
    CObject* (*m_pfnCreateObject)();

    /// A new, default-constructed instance (ownership to the caller).
    CObject* CreateObject() const { return m_pfnCreateObject(); }

    /// The registered class of that exact name (case included), or nullptr.
    static const CRuntimeClass* FromName(std::string_view className);
};

/// Base of storable objects.
class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual ~CObject() = default;
    /// Stores or loads the object's own data. Base: nothing.
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

/// Registers a class for loading by name; define one at namespace scope beside the class's
/// CRuntimeClass. Registering a second class of the same name keeps the first.
class CClassRegistration {
public:
    explicit CClassRegistration(const CRuntimeClass* runtimeClass);
};

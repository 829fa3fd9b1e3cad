#include "platform/core/CObject.h"

#include <map>
#include <string>

namespace {
// Built on first use, so registrations from static initialisers of any file are safe.
std::map<std::string, const CRuntimeClass*, std::less<>>& Registry() {
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}
} // namespace

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
    const auto& registry = Registry();
    const auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

CClassRegistration::CClassRegistration(const CRuntimeClass* runtimeClass) {
    Registry().emplace(runtimeClass->m_lpszClassName, runtimeClass);
}

void CObject::Serialize(CArchive&) {}

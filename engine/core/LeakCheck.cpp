#include "engine/core/LeakCheck.h"

#if defined(__SANITIZE_ADDRESS__)
#define KADIRO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KADIRO_LEAK_CHECKED 1
#endif
#endif

#if defined(KADIRO_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void KeepLibrariesLoadedForLeakCheck() {
#if defined(KADIRO_LEAK_CHECKED)
  // Names first: the loader's list is locked while it is walked, and dlopen takes that lock.
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0])
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  // RTLD_NOLOAD finds a library already there without loading anything; RTLD_NODELETE keeps
  // it mapped whoever closes it later.
  for (const auto& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace engine

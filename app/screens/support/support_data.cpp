/*
 * Keeps the provider and the cache as QPointers without owning them, so either reads as nullptr
 * once destroyed.
 */
#include "app/screens/support/support_data.h"

#include "app/api/provider/api_provider.h"
#include "app/screens/support/support_cache.h"

namespace app {

SupportData::SupportData(ApiProvider* api, SupportCache* cache, QObject* parent)
    : QObject(parent), api_(api), cache_(cache) {}

ApiProvider* SupportData::api() const { return api_.data(); }

}  // namespace app

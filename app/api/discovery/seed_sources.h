#pragma once
// Where the seeds come from: the short-link signpost that names the seed file,
// the race of seven sources for that file, the stored pool as the last resort,
// and the background refresh of the pool after quick starts.
#include <QCoro/QCoroTask>
#include <optional>
#include <string>

#include "app/api/discovery/endpoint_probe.h"

namespace app {

struct SeedSource {
    std::string url;
    std::string name;  // its label in the log and in step 5's result
};

// GET the signpost without following redirects; only "location" is read.
QCoro::Task<std::optional<std::string>> followSignpost();
// Fills the seed-file coordinates from a raw-content address; others change nothing.
void parseSeedFileUrl(const std::string& url);
// The seven sources in priority order, from the current coordinates.
std::vector<SeedSource> seedSources();
// Races the seven sources; the winner's label, its body left in seedFileText.
QCoro::Task<std::optional<std::string>> fetchSeedFile();
// Stores the normalised pool when the text came from a first-party source.
QCoro::Task<bool> updateSeedPool(std::optional<std::string> text, bool firstParty, bool stamp = false);
QCoro::Task<std::optional<EndpointCandidate>> tryPersistedSeedPool();
void scheduleSeedPoolRefresh();
QCoro::Task<void> refreshSeedPoolInBackground();

}  // namespace app

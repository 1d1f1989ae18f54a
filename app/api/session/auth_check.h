#pragma once
// The ApiService half of the session check and of the authenticated-data load.
//
// checkAuth asks the backend for the user's profile with the held token. Only a
// typed unauthorised answer (code 401) ends the session, and only while the
// token is still the one the check sent: then token and record are dropped in
// memory and storage, so a dead token no longer holds back the guest account.
// Any other failure keeps the session; a session restored at launch (or a
// stored record, when the call itself failed) is then answered as cached.
#include <QCoro/QCoroTask>
#include <QPointer>

#include "app/api/service/api_service.h"

namespace app {

// Answers {"code", "message", "data": {"authenticated", "user", "cached"}}; never fails.
QCoro::Task<base::Json> checkAuth(QPointer<ApiService> service);

// Membership (GET /member) and bonus status (GET /bonus) in one step. Single
// flight: a second caller waits for the running load (50 ms polls) and answers
// "Already loading"; within 300 s of a load where both succeeded nothing is sent.
QCoro::Task<base::Json> loadAuthData(QPointer<ApiService> service, bool fast = false);

}  // namespace app

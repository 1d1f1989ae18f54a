// Sign-in, registration (guest, e-mail with a code, user name), password reset,
// account deletion, the user record and the device list.
#include <algorithm>
#include <cctype>

#include "devbackend/router.h"
#include "devbackend/state.h"

namespace devbackend {

namespace {

// Registers accounts, signs users in, resets passwords, deletes accounts and manages the device
// list on top of State. Successful register, login and reset requests end in signIn, which binds
// the device and opens a session, so the client gets a fresh token. Steps that must prove an
// e-mail address take two requests: one without a code makes State send it, the next carries the
// code and does the work. The profile and device handlers work on the user that call.user() finds.
constexpr int kDeviceLimit = 5;

bool validEmail(const std::string& email) {
    const auto at = email.find('@');
    return at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.size() <= 254;
}

bool validUsername(const std::string& name) {
    // The lambda takes unsigned char because std::isalnum is undefined for the negative values a
    // plain char can hold outside ASCII.
    return name.size() >= 8 && name.size() <= 20 &&
           std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

bool validPassword(const std::string& password) { return password.size() >= 6 && password.size() <= 128; }

Json authResult(const User& user, const std::string& token) {
    Json j = Json::object();
    j["id"] = user.id;
    j["token"] = token;
    return j;
}

Reply signIn(Call& call, User& user, std::string_view message) {
    call.state->bindDevice(user, call.json);
    return ok(authResult(user, call.state->openSession(user)), message);
}

Reply registerAccount(Call& call) {
    State& state = *call.state;
    const std::string email = call.text("email"), username = call.text("username"),
                      password = call.text("password");
    const std::string code = call.text("code"), serial = call.text("serial");

    if (email.empty() && username.empty() && password.empty()) {
        // The silent guest account: one per device.
        if (serial.empty()) return fail(400, "A device serial is required", 400);
        User* guest = state.guestBySerial(serial);
        // createUser is not given the serial; it reaches the state with the request body, through
        // bindDevice in signIn.
        if (!guest) guest = &state.createUser("guest");
        return signIn(call, *guest, "Guest account ready");
    }
    if (!email.empty()) {
        if (!validEmail(email)) return fail(400, "Invalid email address", 400);
        if (state.userByEmail(email)) return fail(409, "Email already registered", 409);
        if (code.empty()) {
            // The code is mailed; the account waits for it.
            state.sendCode("register", email);
            return fail(401, "Verification required", 401);
        }
        // Checked before takeCode, so a password that is refused anyway never gets as far as
        // presenting the code.
        if (!validPassword(password)) return fail(400, "Password must be 6 to 128 characters", 400);
        if (!state.takeCode("register", email, code)) return fail(400, "Invalid verification code", 400);
    } else {
        if (!validUsername(username)) return fail(400, "User name must be 8 to 20 letters and digits", 400);
        if (!validPassword(password)) return fail(400, "Password must be 6 to 128 characters", 400);
    }
    if (state.userByUsername(username)) return fail(409, "User name already taken", 409);

    // A guest on this device becomes the new account, keeping its membership.
    User* user = serial.empty() ? nullptr : state.guestBySerial(serial);
    // The guest's record is changed in place, so its id, orders and wallet stay with the new
    // account. The checks above have passed by now; a refused registration leaves the guest as it
    // was.
    if (user) {
        user->status = "active";
        user->updatedAt = isoNow();
    } else {
        user = &state.createUser("active");
    }
    user->email = email;
    user->username = username;
    user->referrer = call.text("referrer");
    State::setPassword(*user, password);
    return signIn(call, *user, "Registration successful");
}

// The e-mail decides when both fields are sent; the user name counts only without one. Callers
// must handle nullptr.
User* accountOf(Call& call) {
    const std::string email = call.text("email");
    return email.empty() ? call.state->userByUsername(call.text("username")) : call.state->userByEmail(email);
}

Reply login(Call& call) {
    User* user = accountOf(call);
    // The null test must come first, as checkPassword dereferences the user. Both failures give
    // the same answer, which doesn't tell which part was wrong.
    if (!user || !State::checkPassword(*user, call.text("password")))
        return fail(400, "Invalid account or password", 400);
    return signIn(call, *user, "Login successful");
}

Reply resetPassword(Call& call) {
    State& state = *call.state;
    const std::string email = call.text("email"), password = call.text("password"), code = call.text("code");
    User* user = state.userByEmail(email);
    if (!user) return fail(404, "Account not found", 404);
    if (code.empty()) {
        state.sendCode("reset", email);
        return fail(401, "Verification required", 401);
    }
    if (!validPassword(password)) return fail(400, "Password must be 6 to 128 characters", 400);
    if (!state.takeCode("reset", email, code)) return fail(400, "Invalid verification code", 400);
    State::setPassword(*user, password);
    // The old sessions end; the device that reset the password is signed in anew.
    state.closeSessionsOf(user->id);
    // Must come after closeSessionsOf, or the session opened here would be closed with the old
    // ones.
    return signIn(call, *user, "Password reset successful");
}

Reply deleteAccount(Call& call) {
    State& state = *call.state;
    User* user = accountOf(call);
    if (!user || !State::checkPassword(*user, call.text("password")))
        return fail(400, "Invalid account or password", 400);
    const std::string code = call.text("code");
    if (user->email.empty()) {
        // An account without e-mail has nowhere to receive a code.
        state.deleteUser(user->id);
        return ok(Json::object(), "Account deleted");
    }
    if (code.empty()) {
        // Asking for the code is answered as a success here, while register and reset answer the
        // same step with 401.
        state.sendCode("delete", user->email);
        return ok(Json::object(), "Verification code sent");
    }
    if (!state.takeCode("delete", user->email, code)) return fail(400, "Invalid verification code", 400);
    state.deleteUser(user->id);
    return ok(Json::object(), "Account deleted");
}

Reply userProfile(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    return ok(State::userJson(*user), "User retrieved");
}

Reply deviceList(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    Json devices = Json::array();
    for (const auto& d : user->devices) devices.push_back(State::deviceJson(d, user->id));
    Json data = Json::object();
    data["devices"] = std::move(devices);
    data["device_limit"] = kDeviceLimit;
    data["total"] = static_cast<std::int64_t>(user->devices.size());
    return ok(std::move(data), "Devices retrieved");
}

Reply deleteDevice(Call& call) {
    User* user = call.user();
    if (!user) return unauthorized();
    const std::string serial = call.params["serial"];
    const auto before = user->devices.size();
    // The path value may be a serial or a device id. The size before and after tells whether
    // anything matched.
    std::erase_if(user->devices, [&](const Device& d) { return d.serial == serial || d.id == serial; });
    if (user->devices.size() == before) return fail(404, "Device not found", 404);
    return ok(nullptr, "Device removed");
}

}  // namespace

// The name in {serial} must match the key deleteDevice reads from call.params. The bootstrap's
// section table names "POST /user", so a change of that route has to be made there too.
void addAccountRoutes(Router& router) {
    router.add("POST", "/auth/register", registerAccount);
    router.add("POST", "/auth/login", login);
    router.add("POST", "/auth/reset", resetPassword);
    router.add("POST", "/auth/delete", deleteAccount);
    router.add("POST", "/user", userProfile);
    router.add("POST", "/device", deviceList);
    router.add("DELETE", "/device/{serial}", deleteDevice);
}

}  // namespace devbackend

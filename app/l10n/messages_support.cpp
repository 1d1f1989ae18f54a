// Texts of the support messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// Only the English row lists messages, and an empty row is still a valid one: typeYourMessage
// asked for in zhSg finds nothing there, nothing in zh, and ends at "Type your message...".
// English closes each fallback chain, so a message dropped from its row has no text left in this
// table. To translate, add text(...) entries to the language's own row. Names in braces stay
// letter for letter: {minutes}, {count} and {appName} may move within the sentence but must not be
// translated. The entries are constant expressions, so text known only at run time has to come in
// through such a placeholder.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Support tickets: list and conversation
        text(ticketClosedOpenNew, "This ticket is closed. Please open a new one."),
        text(typeYourMessage, "Type your message..."),
        text(newTicket, "New Ticket"),
        text(statusRespondedCaps, "RESPONDED"),
        text(statusClosedCaps, "CLOSED"),
        text(statusPendingCaps, "PENDING"),
        text(statusOpenCaps, "OPEN"),
        text(ticketSenderSupport, "Support"),
        text(ticketSenderYou, "You"),
        text(createTicketToGetHelp, "Create a ticket to get help"),
        text(noTicketsYet, "No tickets yet"),
        text(myTickets, "My Tickets"),
        text(supportTicketCreated, "Support ticket has been created"),
        text(clickMeForHelp, "Click me for help"),
        // Support ticket form
        text(pleaseWaitMinutesBeforeSending, "Please wait {minutes} minutes before sending another message"),
        text(oneTicketPerDay, "You can only create one ticket per day. Please try again tomorrow"),
        text(supportRequestSubmitted, "Your support request has been submitted successfully"),
        text(subjectAtLeast5Characters, "Subject must be at least 5 characters"),
        text(fillAllRequiredFields, "Please fill in all required fields"),
        text(typicallyRespondWithin, "We typically respond within 24-48 hours"),
        text(responseTime, "Response Time"),
        text(submitTicket, "Submit Ticket"),
        text(describeIssueInDetail, "Describe your issue or question in detail..."),
        text(ticketMessageLabel, "Message"),
        text(enterSubject, "Enter subject"),
        text(ticketSubjectLabel, "Subject"),
        // Notices
        text(noticeLabel, "Notice"),
        text(announcementsAndServiceUpdates, "Announcements and service updates from Kestrune"),
        text(noNotices, "No notices"),
        text(newAnnouncementsAppearHere, "New company announcements will appear here."),
        text(markAllAsRead, "Mark all as read"),
        text(unreadLabel, "Unread"),
        text(moreUnreadInInbox, "{count} more unread in your inbox"),
        text(unableToRefreshNotices, "Unable to refresh notices."),
        // Legal documents, age confirmation and about text
        text(appRunsOnSecurityProtocol, "{appName} runs on a security protocol we researched and built ourselves, layered on top of several proven mainstream protocols — tuned so privacy and steadiness come before raw speed. By design it keeps us blind: your activity isn't ours to see or keep, and the only thing stored to bring you back is your sign-in credential, held solely as an irreversible hash. We would rather a connection be quiet and sure than merely quick."),
        text(privacyAndSupport, "Privacy and Support"),
        text(confirmAtLeast13, "I confirm that I am at least 13 years old"),
        text(termsOfUse, "Terms of Use"),
        text(privacyPolicy, "Privacy Policy"),
        text(pleaseConfirmAtLeast13, "Please confirm that you are at least 13 years old to continue"),
        text(pleaseAcceptTermsAndPrivacy, "Please accept the Terms of Use and Privacy Policy"),
        // Other messages
        text(statusPending, "Pending"),
        text(multipleDeviceSupport, "Multiple device support"),
        text(priorityCustomerSupport, "Priority customer support"),
    }},
    {Language::fil, {}},
    {Language::fr, {}},
    {Language::de, {}},
    {Language::id, {}},
    {Language::it, {}},
    {Language::jv, {}},
    {Language::ms, {}},
    {Language::pt, {}},
    {Language::es, {}},
    {Language::tr, {}},
    {Language::vi, {}},
    {Language::zh, {}},
    {Language::zhSg, {}},
    {Language::bn, {}},
    {Language::my, {}},
    {Language::km, {}},
    {Language::hi, {}},
    {Language::ja, {}},
    {Language::ko, {}},
    {Language::ru, {}},
    {Language::ta, {}},
    {Language::te, {}},
    {Language::th, {}},
    {Language::ar, {}},
    {Language::fa, {}},
    {Language::ur, {}},
};

}  // namespace

// The unnamed namespace keeps this array apart from the arrays of the same name in the other
// message files, and its static storage outlives every call. Several limits are plain words in the
// texts, not arguments: 5 characters for a subject, one ticket per day, 24-48 hours, 13 years.
// Changing one means editing its sentence in each language that translates it, and the age stands
// in two messages, confirmAtLeast13 and pleaseConfirmAtLeast13. The {minutes} wait instead follows
// the value passed in. statusPending and statusPendingCaps are separate messages, so a translation
// supplies both spellings.
AreaTexts supportTexts() { return kTexts; }

}  // namespace app::l10n

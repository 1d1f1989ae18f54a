// Texts of the support messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

constexpr std::initializer_list<MessageText> kEn = {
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
};

constexpr std::initializer_list<MessageText> kFil = {};
constexpr std::initializer_list<MessageText> kFr = {};
constexpr std::initializer_list<MessageText> kDe = {};
constexpr std::initializer_list<MessageText> kId = {};
constexpr std::initializer_list<MessageText> kIt = {};
constexpr std::initializer_list<MessageText> kJv = {};
constexpr std::initializer_list<MessageText> kMs = {};
constexpr std::initializer_list<MessageText> kPt = {};
constexpr std::initializer_list<MessageText> kEs = {};
constexpr std::initializer_list<MessageText> kTr = {};
constexpr std::initializer_list<MessageText> kVi = {};
constexpr std::initializer_list<MessageText> kZh = {};
constexpr std::initializer_list<MessageText> kZhSg = {};
constexpr std::initializer_list<MessageText> kBn = {};
constexpr std::initializer_list<MessageText> kMy = {};
constexpr std::initializer_list<MessageText> kKm = {};
constexpr std::initializer_list<MessageText> kHi = {};
constexpr std::initializer_list<MessageText> kJa = {};
constexpr std::initializer_list<MessageText> kKo = {};
constexpr std::initializer_list<MessageText> kRu = {};
constexpr std::initializer_list<MessageText> kTa = {};
constexpr std::initializer_list<MessageText> kTe = {};
constexpr std::initializer_list<MessageText> kTh = {};
constexpr std::initializer_list<MessageText> kAr = {};
constexpr std::initializer_list<MessageText> kFa = {};
constexpr std::initializer_list<MessageText> kUr = {};

}  // namespace

const AreaTexts& supportTexts() {
    static constexpr AreaTexts texts{{
        {kEn.begin(), kEn.size()},
        {kFil.begin(), kFil.size()},
        {kFr.begin(), kFr.size()},
        {kDe.begin(), kDe.size()},
        {kId.begin(), kId.size()},
        {kIt.begin(), kIt.size()},
        {kJv.begin(), kJv.size()},
        {kMs.begin(), kMs.size()},
        {kPt.begin(), kPt.size()},
        {kEs.begin(), kEs.size()},
        {kTr.begin(), kTr.size()},
        {kVi.begin(), kVi.size()},
        {kZh.begin(), kZh.size()},
        {kZhSg.begin(), kZhSg.size()},
        {kBn.begin(), kBn.size()},
        {kMy.begin(), kMy.size()},
        {kKm.begin(), kKm.size()},
        {kHi.begin(), kHi.size()},
        {kJa.begin(), kJa.size()},
        {kKo.begin(), kKo.size()},
        {kRu.begin(), kRu.size()},
        {kTa.begin(), kTa.size()},
        {kTe.begin(), kTe.size()},
        {kTh.begin(), kTh.size()},
        {kAr.begin(), kAr.size()},
        {kFa.begin(), kFa.size()},
        {kUr.begin(), kUr.size()},
    }};
    return texts;
}

}  // namespace app::l10n

// Texts of the referral messages in every language. Edited by hand:
// a language lists the messages it translates; one it leaves out answers the text
// of its fallback language (zh_SG: zh, then English; every other: English).
// Placeholders are the message's argument names in braces.
#include "app/l10n/catalogue_tables.h"

namespace app::l10n {

namespace {

using enum MessageId;

// Some entries are pieces of one sentence: usingCodeForExtra, extraDaysNumber and daysFree read
// together as "Using Code for Extra", "7", "Days Free" when days is 7. Translate such pieces as a
// group, since wording that suits one alone may not join up with the others. The middle piece is
// nothing but its placeholder, so it shows just the number. useMyReferralCodeDownload uses three
// arguments, code, shortLink and websiteLink, which is as many as MessageInfo has room for; a
// fourth would need a larger args array there. Because placeholders are named, a translation may
// put them in another order.
constexpr LanguageTexts kTexts[] = {
    {Language::en, {
        // Referral code, links and share text
        text(yourReferralCode, "Your Referral Code"),
        text(yourReferralLink, "Your Referral Link"),
        text(permanentOfficialWebsiteLink, "Permanent official website link."),
        text(blockingResistantShortLink, "Your Blocking-Resistant Referral Short Link"),
        text(sameReferralLinkSpareDomain, "Same referral link on a spare domain."),
        text(linkCopied, "Link copied!"),
        text(referral, "Referral"),
        text(referralCodeLabel, "Referral Code:"),
        text(useMyReferralCodeWebsite, "Use my referral code {code}: check official website {websiteLink}"),
        text(useMyReferralCodeDownload, "Use my referral code {code}: download directly from {shortLink} or check official website {websiteLink}"),
        text(shareVia, "Share via"),
        text(getExtraDaysFree, "Get extra {days} days free"),
        // Referral poster and QR code
        text(yourReferralPoster, "Your Referral Poster"),
        text(usingCodeForExtra, "Using Code for Extra"),
        text(extraDaysNumber, "{days}"),
        text(daysFree, "Days Free"),
        text(failedToGenerateImage, "Failed to generate image"),
        text(unableToCaptureQrCode, "Unable to capture QR code"),
        text(permissionDeniedSaveImages, "Permission denied to save images"),
        text(shareQrCodeOnSocialMedia, "Share this QR code on social media, business cards, or marketing materials"),
        // Tiers and downline
        text(referrals, "Referrals"),
        text(directReferral, "Direct Referral"),
        text(tierDiamond, "Diamond"),
        text(tierPlatinum, "Platinum"),
        text(tierGold, "Gold"),
        text(tierSilver, "Silver"),
        text(tierBronze, "Bronze"),
        text(newThisMonth, "New This Month"),
        text(totalMembers, "Total Members"),
        text(members, "Members"),
        text(upgradeTierToUnlockLevels, "Upgrade your tier to unlock more referral levels"),
        text(quinaryReferral, "Quinary Referral"),
        text(quaternaryReferral, "Quaternary Referral"),
        text(tertiaryReferral, "Tertiary Referral"),
        text(secondaryReferral, "Secondary Referral"),
        // Commissions and earnings
        text(rewards, "Rewards"),
        text(earnings, "Earnings"),
        text(firstPaymentBonus, "First-Payment Bonus"),
        text(earningsHistory, "Earnings History"),
        text(depthLabelD1, "D1"),
        text(depthLabelD2, "D2"),
        text(depthLabelD3, "D3"),
        text(commissionEarned, "Commission Earned"),
        text(referralRewardReversed, "Referral Reward Reversed"),
        text(totalEarnings, "Total Earnings"),
        text(promoCashback, "Promo cashback"),
        text(referralReward, "Referral Reward"),
        // Bonuses
        text(failedToClaimBonus, "Failed to claim bonus. Please try again."),
        text(claimed, "Claimed"),
        text(bonusClaimedSuccessfully, "Bonus claimed successfully!"),
        text(getStartedFree, "Get Started Free"),
        text(instantOnSignup, "Instant on signup"),
        text(signUpAndShareToClaim, "Sign up and share to claim this bonus!"),
        text(signUpNowToGetBonus, "Sign up now to get this bonus instantly!"),
        text(claimNow, "Claim Now"),
        text(shareBonus, "Share Bonus"),
        text(referBonus, "Refer Bonus"),
        text(dailyBonus, "Daily Bonus"),
        text(noBonusesAvailable, "No bonuses available"),
        text(availableBonuses, "Available Bonuses"),
        // Rating
        text(thanksForYourRating, "Thanks for your rating!"),
        text(failedToSubmitRating, "Failed to submit rating. Please try again."),
        // Registration page
        text(referralCodeOptional, "Referral Code (Optional)"),
        text(startYourJourneyWith, "Start your journey with {appName}"),
        // Messages of other screens
        text(activityHistory, "Activity History"),
        text(sortCode, "Sort Code"),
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

// Nothing is built or changed at run time: the table is constant data, so calls from several
// threads need no lock. A text edited above takes effect only after a rebuild. Entries name their
// message by its MessageId enumerator, so a misspelled or removed id stops the build here instead
// of failing on screen. Renaming a message that QML asks for is different, as QML passes the name
// as a string and the compiler does not see that use.
AreaTexts referralTexts() { return kTexts; }

}  // namespace app::l10n

#!/usr/bin/env python3
"""Writes the 26 translated language blocks of the referral and support tables and
their provenance notes.

Run by hand from the repository root:

    python3 tools/catalogue/tr_referral.py

It reads the English blocks of app/l10n/messages_referral.cpp and messages_support.cpp
(key order and group comments), the record in tests/app/l10n/data/{referral,support}.json
(which languages answer English, and the texts it gives exactly), and the drafted texts
below, then rewrites every block after English's and app/l10n/provenance/referral_support.md.
Texts the record gives exactly are taken from it and must not be drafted again.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
AREAS = {
    "referral": ROOT / "app/l10n/messages_referral.cpp",
    "support": ROOT / "app/l10n/messages_support.cpp",
}
RECORD = ROOT / "tests/app/l10n/data"
PROVENANCE = ROOT / "app/l10n/provenance/referral_support.md"

# Table order of the languages and their enumerator names.
LANGUAGES = [
    ("fil", "fil"), ("fr", "fr"), ("de", "de"), ("id", "id"), ("it", "it"), ("jv", "jv"),
    ("ms", "ms"), ("pt", "pt"), ("es", "es"), ("tr", "tr"), ("vi", "vi"), ("zh", "zh"),
    ("zh_SG", "zhSg"), ("bn", "bn"), ("my", "my"), ("km", "km"), ("hi", "hi"), ("ja", "ja"),
    ("ko", "ko"), ("ru", "ru"), ("ta", "ta"), ("te", "te"), ("th", "th"), ("ar", "ar"),
    ("fa", "fa"), ("ur", "ur"),
]

GLOSSARY = {}
DRAFTS = {}


def parse_english(path):
    """[(comment or None, key)] of the English block in order, and its texts."""
    src = path.read_text(encoding="utf-8")
    start = src.index("{Language::en, {")
    end = src.index("    }},\n", start)
    order, english = [], {}
    for line in src[start:end].splitlines()[1:]:
        line = line.strip()
        if line.startswith("//"):
            order.append((line, None))
            continue
        m = re.match(r'text\((\w+), "(.*)"\),$', line)
        if m:
            order.append((None, m.group(1)))
            english[m.group(1)] = m.group(2)
    return src, start, end, order, english


def record(area):
    data = json.loads((RECORD / f"{area}.json").read_text(encoding="utf-8"))["messages"]
    shows_english, quoted = {}, {}
    every = [code for code, _ in LANGUAGES]
    for key, decl in data.items():
        langs = every if decl.get("sameInEveryLanguage") else decl.get("showsEnglish", [])
        for code in langs:
            shows_english.setdefault(code, set()).add(key)
        for code, text in decl.get("texts", {}).items():
            quoted.setdefault(code, {})[key] = text
    return shows_english, quoted


def parse_drafts(block):
    texts = {}
    for line in block.strip("\n").splitlines():
        if not line.strip():
            continue
        key, sep, text = line.partition(": ")
        if not sep:
            sys.exit(f"bad line: {line!r}")
        key = key.strip()
        if key in texts:
            sys.exit(f"{key} drafted twice")
        texts[key] = text
    return texts


def cxx(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def main():
    problems = []
    provenance = {code: {"quoted": [], "english": [], "drafted": [], "missing": []} for code, _ in LANGUAGES}
    all_keys = set()
    for area, path in AREAS.items():
        src, start, end, order, english = parse_english(path)
        all_keys |= set(english)
        shows_english, quoted = record(area)
        blocks = []
        for code, enum in LANGUAGES:
            drafts = parse_drafts(DRAFTS.get(code, ""))
            lines, pending = [], None
            for comment, key in order:
                if comment:
                    pending = comment
                    continue
                if key in shows_english.get(code, set()):
                    if key in drafts:
                        problems.append(f"{code}.{key}: answers English, drop the draft")
                    provenance[code]["english"].append(key)
                    continue
                if key in quoted.get(code, {}):
                    if key in drafts:
                        problems.append(f"{code}.{key}: quoted, drop the draft")
                    text, kind = quoted[code][key], "quoted"
                elif key in drafts:
                    text, kind = drafts[key], "drafted"
                else:
                    provenance[code]["missing"].append(key)
                    continue
                provenance[code][kind].append(key)
                if pending:
                    lines.append(f"        {pending}")
                    pending = None
                lines.append(f'        text({key}, "{cxx(text)}"),')
            if lines:
                blocks.append(f"    {{Language::{enum}, {{\n" + "\n".join(lines) + "\n    }},\n")
            else:
                blocks.append(f"    {{Language::{enum}, {{}}}},\n")
        tail = src.index("};\n", end)
        path.write_text(src[:end] + "    }},\n" + "".join(blocks) + src[tail:], encoding="utf-8")
    for code, _ in LANGUAGES:
        for key in parse_drafts(DRAFTS.get(code, "")):
            if key not in all_keys:
                problems.append(f"{code}.{key}: no such message in these areas")
    write_provenance(provenance)
    for p in problems:
        print("problem:", p)
    for code, _ in LANGUAGES:
        if provenance[code]["missing"]:
            print(f"{code}: {len(provenance[code]['missing'])} messages not yet translated")
    return 1 if problems else 0


def write_provenance(provenance):
    out = [
        "# Where the referral and support texts come from",
        "",
        "Tables: `app/l10n/messages_referral.cpp`, `app/l10n/messages_support.cpp`, written by",
        "`tools/catalogue/tr_referral.py`. Per language:",
        "",
        "- **quoted**: a text fixed for that language and used exactly as given (recorded in",
        "  `tests/app/l10n/data/*.json` and checked there);",
        "- **English**: the language answers the English text, as required (left out of its table);",
        "- **CLDR**: none — CLDR has no data for any of these messages;",
        "- **drafted**: translated for this catalogue, kept to the glossary below, and",
        "  **not reviewed by a native speaker**.",
        "",
    ]
    for code, _ in LANGUAGES:
        p = provenance[code]
        out += [f"## {code}", "", f"Glossary: {GLOSSARY.get(code, '-')}", "", "| source | messages |", "|---|---|"]
        for kind, label in (("quoted", "quoted"), ("english", "English"), ("drafted", "drafted, not reviewed"),
                            ("missing", "not yet translated (answers English)")):
            if kind == "drafted" and p[kind]:
                out.append(f"| {label} | all {len(p[kind])} other messages of the two areas |")
            elif p[kind]:
                out.append(f"| {label} | {', '.join(f'`{k}`' for k in p[kind])} |")
        out.append("| CLDR | none |")
        out.append("")
    out += [
        "## Notes",
        "",
        "- `appRunsOnSecurityProtocol`: zh and zh_SG translate the English statement; the other 24",
        "  languages state the educational purpose instead (network-security learning tool, education",
        "  and research, everything runs locally and within the law). fil opens with \"Ang\" before the name.",
        "- bn, fa, km and my write the age 13 in their own digits; every argument stays in ASCII digits.",
        "- de \"Gold\" and \"Bronze\", fr and pt \"Bronze\" are the languages' own words and happen to be",
        "  spelled as in English.",
        "- ru avoids number agreement after an argument (\"мин.\", a number after a colon).",
        "",
    ]
    PROVENANCE.parent.mkdir(parents=True, exist_ok=True)
    PROVENANCE.write_text("\n".join(out), encoding="utf-8")


# ---------------------------------------------------------------------------
# Drafted texts, one "key: text" line each, both areas in one block per language.

GLOSSARY["fr"] = "referral = parrainage (the person referred: filleul), commission = commission, bonus = bonus, tier = palier, ticket = ticket, notice = avis"
DRAFTS["fr"] = """
yourReferralCode: Votre code de parrainage
referral: Parrainage
referralCodeLabel: Code de parrainage :
useMyReferralCodeWebsite: Utilisez mon code de parrainage {code} : consultez le site officiel {websiteLink}
useMyReferralCodeDownload: Utilisez mon code de parrainage {code} : téléchargez directement depuis {shortLink} ou consultez le site officiel {websiteLink}
shareVia: Partager via
getExtraDaysFree: Obtenez {days} jours gratuits en plus
yourReferralPoster: Votre affiche de parrainage
usingCodeForExtra: Avec le code, profitez de
daysFree: jours gratuits en plus
failedToGenerateImage: Échec de la génération de l'image
unableToCaptureQrCode: Impossible de capturer le code QR
permissionDeniedSaveImages: Autorisation refusée pour enregistrer les images
shareQrCodeOnSocialMedia: Partagez ce code QR sur les réseaux sociaux, vos cartes de visite ou vos supports marketing
referrals: Filleuls
directReferral: Parrainage direct
tierPlatinum: Platine
tierGold: Or
tierSilver: Argent
tierBronze: Bronze
newThisMonth: Nouveaux ce mois-ci
totalMembers: Total des membres
members: Membres
upgradeTierToUnlockLevels: Passez au palier supérieur pour débloquer plus de niveaux de parrainage
quinaryReferral: Parrainage de niveau 5
quaternaryReferral: Parrainage de niveau 4
tertiaryReferral: Parrainage de niveau 3
secondaryReferral: Parrainage de niveau 2
rewards: Récompenses
earnings: Gains
firstPaymentBonus: Bonus du premier paiement
earningsHistory: Historique des gains
commissionEarned: Commission gagnée
referralRewardReversed: Récompense de parrainage annulée
totalEarnings: Gains totaux
promoCashback: Remboursement promotionnel
referralReward: Récompense de parrainage
failedToClaimBonus: Échec de la réclamation du bonus. Veuillez réessayer.
claimed: Réclamé
bonusClaimedSuccessfully: Bonus réclamé avec succès !
getStartedFree: Commencer gratuitement
instantOnSignup: Immédiat à l'inscription
signUpAndShareToClaim: Inscrivez-vous et partagez pour obtenir ce bonus !
signUpNowToGetBonus: Inscrivez-vous maintenant pour obtenir ce bonus immédiatement !
claimNow: Réclamer
shareBonus: Bonus de partage
referBonus: Bonus de parrainage
dailyBonus: Bonus de bienvenue
noBonusesAvailable: Aucun bonus disponible
availableBonuses: Bonus disponibles
thanksForYourRating: Merci pour votre note !
failedToSubmitRating: Échec de l'envoi de la note. Veuillez réessayer.
referralCodeOptional: Code de parrainage (facultatif)
startYourJourneyWith: Commencez votre aventure avec {appName}
activityHistory: Historique d'activité
sortCode: Code de tri
ticketClosedOpenNew: Ce ticket est fermé. Veuillez en ouvrir un nouveau.
typeYourMessage: Saisissez votre message...
newTicket: Nouveau ticket
statusRespondedCaps: Répondu
statusClosedCaps: Fermé
statusPendingCaps: En attente
statusOpenCaps: Ouvert
ticketSenderSupport: Agent du support
ticketSenderYou: Vous
createTicketToGetHelp: Créez un ticket pour obtenir de l'aide
noTicketsYet: Aucun ticket pour le moment
myTickets: Mes tickets
supportTicketCreated: Le ticket d'assistance a été créé
clickMeForHelp: Cliquez ici pour obtenir de l'aide
pleaseWaitMinutesBeforeSending: Veuillez patienter {minutes} minutes avant d'envoyer un autre message
oneTicketPerDay: Vous ne pouvez créer qu'un seul ticket par jour. Veuillez réessayer demain
supportRequestSubmitted: Votre demande d'assistance a bien été envoyée
subjectAtLeast5Characters: L'objet doit comporter au moins 5 caractères
fillAllRequiredFields: Veuillez remplir tous les champs obligatoires
typicallyRespondWithin: Nous répondons généralement sous 24-48 heures
responseTime: Délai de réponse
submitTicket: Envoyer le ticket
describeIssueInDetail: Décrivez votre problème ou votre question en détail...
enterSubject: Saisissez l'objet
ticketSubjectLabel: Objet
noticeLabel: Avis
announcementsAndServiceUpdates: Annonces et mises à jour du service de Kestrune
noNotices: Aucun avis
newAnnouncementsAppearHere: Les nouvelles annonces de l'entreprise apparaîtront ici.
markAllAsRead: Tout marquer comme lu
unreadLabel: Non lu
moreUnreadInInbox: Autres avis non lus dans votre boîte de réception : {count}
unableToRefreshNotices: Impossible d'actualiser les avis.
appRunsOnSecurityProtocol: {appName} est un outil éducatif de sécurité réseau qui aide les utilisateurs à comprendre la protection de la vie privée et la sécurité des communications réseau. Il est destiné à l'enseignement et à la recherche sur les protocoles réseau, le chiffrement et les technologies de confidentialité. Toutes les opérations s'exécutent localement sur votre appareil, conformément aux lois et réglementations applicables.
privacyAndSupport: Confidentialité et assistance
confirmAtLeast13: Je confirme avoir au moins 13 ans
termsOfUse: Conditions d'utilisation
privacyPolicy: Politique de confidentialité
pleaseConfirmAtLeast13: Veuillez confirmer que vous avez au moins 13 ans pour continuer
pleaseAcceptTermsAndPrivacy: Veuillez accepter les Conditions d'utilisation et la Politique de confidentialité
statusPending: En attente
multipleDeviceSupport: Prise en charge de plusieurs appareils
priorityCustomerSupport: Assistance client prioritaire
"""

GLOSSARY["de"] = "referral = Empfehlung (the person referred: geworbenes Mitglied), commission = Provision, bonus = Bonus, tier = Stufe, ticket = Ticket, notice = Mitteilung"
DRAFTS["de"] = """
yourReferralCode: Ihr Empfehlungscode
referral: Empfehlung
referralCodeLabel: Empfehlungscode:
useMyReferralCodeWebsite: Nutzen Sie meinen Empfehlungscode {code}: offizielle Website besuchen {websiteLink}
useMyReferralCodeDownload: Nutzen Sie meinen Empfehlungscode {code}: direkt herunterladen unter {shortLink} oder offizielle Website besuchen {websiteLink}
shareVia: Teilen über
getExtraDaysFree: {days} zusätzliche Tage gratis erhalten
yourReferralPoster: Ihr Empfehlungsposter
usingCodeForExtra: Mit Code zusätzlich
daysFree: Tage gratis
failedToGenerateImage: Bild konnte nicht erstellt werden
unableToCaptureQrCode: QR-Code konnte nicht erfasst werden
permissionDeniedSaveImages: Keine Berechtigung zum Speichern von Bildern
shareQrCodeOnSocialMedia: Teilen Sie diesen QR-Code in sozialen Medien, auf Visitenkarten oder in Werbematerialien
referrals: Empfehlungen
directReferral: Direkte Empfehlung
tierDiamond: Diamant
tierPlatinum: Platin
tierGold: Gold
tierSilver: Silber
tierBronze: Bronze
newThisMonth: Neu in diesem Monat
totalMembers: Mitglieder gesamt
members: Mitglieder
upgradeTierToUnlockLevels: Steigen Sie eine Stufe auf, um weitere Empfehlungsebenen freizuschalten
quinaryReferral: Empfehlung 5. Ebene
quaternaryReferral: Empfehlung 4. Ebene
tertiaryReferral: Empfehlung 3. Ebene
secondaryReferral: Empfehlung 2. Ebene
rewards: Prämien
earnings: Einnahmen
firstPaymentBonus: Bonus auf die erste Zahlung
earningsHistory: Einnahmenverlauf
commissionEarned: Verdiente Provision
referralRewardReversed: Empfehlungsprämie storniert
totalEarnings: Gesamteinnahmen
promoCashback: Aktions-Cashback
referralReward: Empfehlungsprämie
failedToClaimBonus: Bonus konnte nicht eingelöst werden. Bitte versuchen Sie es erneut.
claimed: Eingelöst
bonusClaimedSuccessfully: Bonus erfolgreich eingelöst!
getStartedFree: Kostenlos starten
instantOnSignup: Sofort bei der Registrierung
signUpAndShareToClaim: Registrieren Sie sich und teilen Sie, um diesen Bonus zu erhalten!
signUpNowToGetBonus: Registrieren Sie sich jetzt und erhalten Sie diesen Bonus sofort!
claimNow: Jetzt einlösen
shareBonus: Teilen-Bonus
referBonus: Empfehlungsbonus
noBonusesAvailable: Keine Boni verfügbar
availableBonuses: Verfügbare Boni
thanksForYourRating: Danke für Ihre Bewertung!
failedToSubmitRating: Bewertung konnte nicht gesendet werden. Bitte versuchen Sie es erneut.
referralCodeOptional: Empfehlungscode (optional)
startYourJourneyWith: Beginnen Sie Ihre Reise mit {appName}
activityHistory: Aktivitätsverlauf
sortCode: Bankleitzahl (Sort Code)
ticketClosedOpenNew: Dieses Ticket ist geschlossen. Bitte eröffnen Sie ein neues.
typeYourMessage: Nachricht eingeben...
newTicket: Neues Ticket
ticketSenderSupport: Support-Mitarbeiter
ticketSenderYou: Sie
createTicketToGetHelp: Erstellen Sie ein Ticket, um Hilfe zu erhalten
noTicketsYet: Noch keine Tickets
myTickets: Meine Tickets
supportTicketCreated: Das Support-Ticket wurde erstellt
clickMeForHelp: Hier klicken für Hilfe
pleaseWaitMinutesBeforeSending: Bitte warten Sie {minutes} Minuten, bevor Sie eine weitere Nachricht senden
oneTicketPerDay: Sie können nur ein Ticket pro Tag erstellen. Bitte versuchen Sie es morgen erneut
supportRequestSubmitted: Ihre Support-Anfrage wurde erfolgreich übermittelt
subjectAtLeast5Characters: Der Betreff muss mindestens 5 Zeichen lang sein
fillAllRequiredFields: Bitte füllen Sie alle Pflichtfelder aus
typicallyRespondWithin: Wir antworten in der Regel innerhalb von 24-48 Stunden
responseTime: Antwortzeit
submitTicket: Ticket senden
describeIssueInDetail: Beschreiben Sie Ihr Problem oder Ihre Frage ausführlich...
ticketMessageLabel: Nachricht
enterSubject: Betreff eingeben
ticketSubjectLabel: Betreff
noticeLabel: Mitteilungen
announcementsAndServiceUpdates: Ankündigungen und Service-Updates von Kestrune
noNotices: Keine Mitteilungen
newAnnouncementsAppearHere: Neue Ankündigungen des Unternehmens erscheinen hier.
markAllAsRead: Alle als gelesen markieren
unreadLabel: Ungelesen
unableToRefreshNotices: Mitteilungen konnten nicht aktualisiert werden.
appRunsOnSecurityProtocol: {appName} ist ein Lernwerkzeug für Netzwerksicherheit, das Nutzern hilft, den Schutz der Privatsphäre und sichere Netzwerkkommunikation zu verstehen. Es dient der Lehre und Forschung zu Netzwerkprotokollen, Verschlüsselung und Datenschutztechnologien. Alle Vorgänge laufen lokal auf Ihrem Gerät und im Einklang mit den geltenden Gesetzen und Vorschriften.
privacyAndSupport: Datenschutz und Support
confirmAtLeast13: Ich bestätige, dass ich mindestens 13 Jahre alt bin
termsOfUse: Nutzungsbedingungen
privacyPolicy: Datenschutzerklärung
pleaseConfirmAtLeast13: Bitte bestätigen Sie, dass Sie mindestens 13 Jahre alt sind, um fortzufahren
pleaseAcceptTermsAndPrivacy: Bitte akzeptieren Sie die Nutzungsbedingungen und die Datenschutzerklärung
statusPending: Ausstehend
multipleDeviceSupport: Unterstützung mehrerer Geräte
priorityCustomerSupport: Bevorzugter Kundensupport
"""

GLOSSARY["es"] = "referral = referido / invitación (code: código de referido), commission = comisión, bonus = bono, tier = nivel, ticket = ticket, notice = aviso"
DRAFTS["es"] = """
yourReferralCode: Tu código de referido
referral: Referidos
referralCodeLabel: Código de referido:
useMyReferralCodeWebsite: Usa mi código de referido {code}: visita el sitio web oficial {websiteLink}
useMyReferralCodeDownload: Usa mi código de referido {code}: descarga directamente desde {shortLink} o visita el sitio web oficial {websiteLink}
shareVia: Compartir por
getExtraDaysFree: Obtén {days} días gratis adicionales
yourReferralPoster: Tu póster de referido
usingCodeForExtra: Con el código, obtén
daysFree: días gratis adicionales
failedToGenerateImage: No se pudo generar la imagen
unableToCaptureQrCode: No se pudo capturar el código QR
permissionDeniedSaveImages: Permiso denegado para guardar imágenes
shareQrCodeOnSocialMedia: Comparte este código QR en redes sociales, tarjetas de presentación o materiales de marketing
referrals: Referidos
directReferral: Referido directo
tierDiamond: Diamante
tierPlatinum: Platino
tierGold: Oro
tierSilver: Plata
tierBronze: Bronce
newThisMonth: Nuevos este mes
totalMembers: Total de miembros
members: Miembros
upgradeTierToUnlockLevels: Sube de nivel para desbloquear más niveles de referidos
quinaryReferral: Referido de quinto nivel
quaternaryReferral: Referido de cuarto nivel
tertiaryReferral: Referido de tercer nivel
secondaryReferral: Referido de segundo nivel
rewards: Recompensas
earnings: Ganancias
firstPaymentBonus: Bono del primer pago
earningsHistory: Historial de ganancias
commissionEarned: Comisión obtenida
referralRewardReversed: Recompensa de referido revertida
totalEarnings: Ganancias totales
promoCashback: Reembolso promocional
referralReward: Recompensa de referido
failedToClaimBonus: No se pudo reclamar el bono. Inténtalo de nuevo.
claimed: Reclamado
bonusClaimedSuccessfully: ¡Bono reclamado con éxito!
getStartedFree: Empieza gratis
instantOnSignup: Inmediato al registrarte
signUpAndShareToClaim: ¡Regístrate y comparte para reclamar este bono!
signUpNowToGetBonus: ¡Regístrate ahora para obtener este bono al instante!
claimNow: Reclamar ahora
shareBonus: Bono por compartir
referBonus: Bono por referido
noBonusesAvailable: No hay bonos disponibles
availableBonuses: Bonos disponibles
thanksForYourRating: ¡Gracias por tu valoración!
failedToSubmitRating: No se pudo enviar la valoración. Inténtalo de nuevo.
referralCodeOptional: Código de referido (opcional)
startYourJourneyWith: Comienza tu viaje con {appName}
activityHistory: Historial de actividad
sortCode: Código de sucursal (Sort Code)
ticketClosedOpenNew: Este ticket está cerrado. Abre uno nuevo.
typeYourMessage: Escribe tu mensaje...
newTicket: Nuevo ticket
statusRespondedCaps: Respondido
statusClosedCaps: Cerrado
statusPendingCaps: Pendiente
statusOpenCaps: Abierto
ticketSenderSupport: Soporte
ticketSenderYou: Tú
createTicketToGetHelp: Crea un ticket para obtener ayuda
noTicketsYet: Aún no hay tickets
myTickets: Mis tickets
supportTicketCreated: Se ha creado el ticket de soporte
clickMeForHelp: Haz clic aquí para obtener ayuda
pleaseWaitMinutesBeforeSending: Espera {minutes} minutos antes de enviar otro mensaje
oneTicketPerDay: Solo puedes crear un ticket al día. Inténtalo de nuevo mañana
supportRequestSubmitted: Tu solicitud de soporte se ha enviado correctamente
subjectAtLeast5Characters: El asunto debe tener al menos 5 caracteres
fillAllRequiredFields: Completa todos los campos obligatorios
typicallyRespondWithin: Normalmente respondemos en 24-48 horas
responseTime: Tiempo de respuesta
submitTicket: Enviar ticket
describeIssueInDetail: Describe tu problema o pregunta en detalle...
ticketMessageLabel: Mensaje
enterSubject: Introduce el asunto
ticketSubjectLabel: Asunto
noticeLabel: Avisos
announcementsAndServiceUpdates: Anuncios y novedades del servicio de Kestrune
noNotices: No hay avisos
newAnnouncementsAppearHere: Los nuevos anuncios de la empresa aparecerán aquí.
markAllAsRead: Marcar todo como leído
unreadLabel: No leído
moreUnreadInInbox: Más avisos sin leer en tu bandeja de entrada: {count}
unableToRefreshNotices: No se pudieron actualizar los avisos.
appRunsOnSecurityProtocol: {appName} es una herramienta educativa de seguridad de redes que ayuda a los usuarios a comprender la protección de la privacidad y la comunicación segura en la red. Está destinada a la educación y la investigación sobre protocolos de red, cifrado y tecnologías de privacidad. Todas las operaciones se ejecutan localmente en tu dispositivo, de acuerdo con las leyes y normativas aplicables.
privacyAndSupport: Privacidad y soporte
confirmAtLeast13: Confirmo que tengo al menos 13 años
termsOfUse: Términos de uso
privacyPolicy: Política de privacidad
pleaseConfirmAtLeast13: Confirma que tienes al menos 13 años para continuar
pleaseAcceptTermsAndPrivacy: Acepta los Términos de uso y la Política de privacidad
statusPending: Pendiente
multipleDeviceSupport: Compatibilidad con varios dispositivos
priorityCustomerSupport: Atención al cliente prioritaria
"""

GLOSSARY["it"] = "referral = invito (the person invited: invitato; code: codice invito), commission = commissione, bonus = bonus, tier = livello, ticket = ticket, notice = avviso"
DRAFTS["it"] = """
yourReferralCode: Il tuo codice invito
referral: Inviti
referralCodeLabel: Codice invito:
useMyReferralCodeWebsite: Usa il mio codice invito {code}: visita il sito ufficiale {websiteLink}
useMyReferralCodeDownload: Usa il mio codice invito {code}: scarica direttamente da {shortLink} oppure visita il sito ufficiale {websiteLink}
shareVia: Condividi tramite
getExtraDaysFree: Ottieni {days} giorni gratuiti in più
yourReferralPoster: Il tuo poster di invito
usingCodeForExtra: Con il codice, in più
daysFree: giorni gratis
failedToGenerateImage: Impossibile generare l'immagine
unableToCaptureQrCode: Impossibile acquisire il codice QR
permissionDeniedSaveImages: Autorizzazione negata per salvare le immagini
shareQrCodeOnSocialMedia: Condividi questo codice QR sui social, sui biglietti da visita o sui materiali promozionali
referrals: Invitati
directReferral: Invito diretto
tierDiamond: Diamante
tierPlatinum: Platino
tierGold: Oro
tierSilver: Argento
tierBronze: Bronzo
newThisMonth: Nuovi questo mese
totalMembers: Membri totali
members: Membri
upgradeTierToUnlockLevels: Sali di livello per sbloccare altri livelli di invito
quinaryReferral: Invito di quinto livello
quaternaryReferral: Invito di quarto livello
tertiaryReferral: Invito di terzo livello
secondaryReferral: Invito di secondo livello
rewards: Premi
earnings: Guadagni
firstPaymentBonus: Bonus sul primo pagamento
earningsHistory: Cronologia dei guadagni
commissionEarned: Commissione guadagnata
referralRewardReversed: Premio invito stornato
totalEarnings: Guadagni totali
promoCashback: Cashback promozionale
referralReward: Premio invito
failedToClaimBonus: Impossibile riscattare il bonus. Riprova.
claimed: Riscattato
bonusClaimedSuccessfully: Bonus riscattato con successo!
getStartedFree: Inizia gratis
instantOnSignup: Subito all'iscrizione
signUpAndShareToClaim: Iscriviti e condividi per riscattare questo bonus!
signUpNowToGetBonus: Iscriviti ora per ricevere subito questo bonus!
claimNow: Riscatta ora
shareBonus: Bonus condivisione
referBonus: Bonus invito
dailyBonus: Bonus di benvenuto
noBonusesAvailable: Nessun bonus disponibile
availableBonuses: Bonus disponibili
thanksForYourRating: Grazie per la tua valutazione!
failedToSubmitRating: Impossibile inviare la valutazione. Riprova.
referralCodeOptional: Codice invito (facoltativo)
startYourJourneyWith: Inizia il tuo viaggio con {appName}
activityHistory: Cronologia attività
sortCode: Codice filiale (Sort Code)
ticketClosedOpenNew: Questo ticket è chiuso. Aprine uno nuovo.
typeYourMessage: Scrivi il tuo messaggio...
newTicket: Nuovo ticket
statusRespondedCaps: Risposto
statusClosedCaps: Chiuso
statusPendingCaps: In attesa
statusOpenCaps: Aperto
ticketSenderSupport: Assistenza
ticketSenderYou: Tu
createTicketToGetHelp: Crea un ticket per ricevere assistenza
noTicketsYet: Ancora nessun ticket
myTickets: I miei ticket
supportTicketCreated: Il ticket di assistenza è stato creato
clickMeForHelp: Clicca qui per ricevere aiuto
pleaseWaitMinutesBeforeSending: Attendi {minutes} minuti prima di inviare un altro messaggio
oneTicketPerDay: Puoi creare un solo ticket al giorno. Riprova domani
supportRequestSubmitted: La tua richiesta di assistenza è stata inviata correttamente
subjectAtLeast5Characters: L'oggetto deve contenere almeno 5 caratteri
fillAllRequiredFields: Compila tutti i campi obbligatori
typicallyRespondWithin: Di solito rispondiamo entro 24-48 ore
responseTime: Tempo di risposta
submitTicket: Invia ticket
describeIssueInDetail: Descrivi in dettaglio il tuo problema o la tua domanda...
ticketMessageLabel: Messaggio
enterSubject: Inserisci l'oggetto
ticketSubjectLabel: Oggetto
noticeLabel: Avvisi
announcementsAndServiceUpdates: Annunci e aggiornamenti del servizio da Kestrune
noNotices: Nessun avviso
newAnnouncementsAppearHere: I nuovi annunci dell'azienda appariranno qui.
markAllAsRead: Segna tutto come letto
unreadLabel: Non letto
moreUnreadInInbox: Altri avvisi non letti nella tua casella: {count}
unableToRefreshNotices: Impossibile aggiornare gli avvisi.
appRunsOnSecurityProtocol: {appName} è uno strumento didattico di sicurezza di rete che aiuta gli utenti a comprendere la tutela della privacy e la comunicazione di rete sicura. È pensato per la didattica e la ricerca su protocolli di rete, crittografia e tecnologie per la privacy. Tutte le operazioni vengono eseguite localmente sul tuo dispositivo, nel rispetto delle leggi e dei regolamenti applicabili.
privacyAndSupport: Privacy e assistenza
confirmAtLeast13: Confermo di avere almeno 13 anni
termsOfUse: Condizioni d'uso
privacyPolicy: Informativa sulla privacy
pleaseConfirmAtLeast13: Conferma di avere almeno 13 anni per continuare
pleaseAcceptTermsAndPrivacy: Accetta le Condizioni d'uso e l'Informativa sulla privacy
statusPending: In attesa
multipleDeviceSupport: Supporto per più dispositivi
priorityCustomerSupport: Assistenza clienti prioritaria
"""

GLOSSARY["pt"] = "referral = indicação (code: código de indicação; people: indicados), commission = comissão, bonus = bônus, tier = nível, ticket = ticket, notice = aviso"
DRAFTS["pt"] = """
yourReferralCode: Seu código de indicação
referral: Indicação
referralCodeLabel: Código de indicação:
useMyReferralCodeWebsite: Use meu código de indicação {code}: acesse o site oficial {websiteLink}
useMyReferralCodeDownload: Use meu código de indicação {code}: baixe diretamente em {shortLink} ou acesse o site oficial {websiteLink}
shareVia: Compartilhar via
getExtraDaysFree: Ganhe {days} dias grátis a mais
yourReferralPoster: Seu pôster de indicação
usingCodeForExtra: Com o código, ganhe mais
daysFree: dias grátis
failedToGenerateImage: Falha ao gerar a imagem
unableToCaptureQrCode: Não foi possível capturar o código QR
permissionDeniedSaveImages: Permissão negada para salvar imagens
shareQrCodeOnSocialMedia: Compartilhe este código QR nas redes sociais, em cartões de visita ou em materiais de marketing
referrals: Indicados
directReferral: Indicação direta
tierDiamond: Diamante
tierPlatinum: Platina
tierGold: Ouro
tierSilver: Prata
tierBronze: Bronze
newThisMonth: Novos este mês
totalMembers: Total de membros
members: Membros
upgradeTierToUnlockLevels: Suba de nível para desbloquear mais níveis de indicação
quinaryReferral: Indicação de quinto nível
quaternaryReferral: Indicação de quarto nível
tertiaryReferral: Indicação de terceiro nível
secondaryReferral: Indicação de segundo nível
rewards: Recompensas
earnings: Ganhos
firstPaymentBonus: Bônus do primeiro pagamento
earningsHistory: Histórico de ganhos
commissionEarned: Comissão recebida
referralRewardReversed: Recompensa de indicação estornada
totalEarnings: Ganhos totais
promoCashback: Cashback promocional
referralReward: Recompensa de indicação
failedToClaimBonus: Falha ao resgatar o bônus. Tente novamente.
claimed: Resgatado
bonusClaimedSuccessfully: Bônus resgatado com sucesso!
getStartedFree: Comece grátis
instantOnSignup: Imediato no cadastro
signUpAndShareToClaim: Cadastre-se e compartilhe para resgatar este bônus!
signUpNowToGetBonus: Cadastre-se agora para receber este bônus na hora!
claimNow: Resgatar agora
shareBonus: Bônus de compartilhamento
referBonus: Bônus de indicação
dailyBonus: Bônus de boas-vindas
noBonusesAvailable: Nenhum bônus disponível
availableBonuses: Bônus disponíveis
thanksForYourRating: Obrigado pela sua avaliação!
failedToSubmitRating: Falha ao enviar a avaliação. Tente novamente.
referralCodeOptional: Código de indicação (opcional)
startYourJourneyWith: Comece sua jornada com {appName}
activityHistory: Histórico de atividades
sortCode: Código da agência (Sort Code)
ticketClosedOpenNew: Este ticket está fechado. Abra um novo.
typeYourMessage: Digite sua mensagem...
newTicket: Novo ticket
statusRespondedCaps: Respondido
statusClosedCaps: Fechado
statusPendingCaps: Pendente
statusOpenCaps: Aberto
ticketSenderSupport: Suporte
ticketSenderYou: Você
createTicketToGetHelp: Crie um ticket para obter ajuda
noTicketsYet: Nenhum ticket ainda
myTickets: Meus tickets
supportTicketCreated: O ticket de suporte foi criado
clickMeForHelp: Clique aqui para obter ajuda
pleaseWaitMinutesBeforeSending: Aguarde {minutes} minutos antes de enviar outra mensagem
oneTicketPerDay: Você só pode criar um ticket por dia. Tente novamente amanhã
supportRequestSubmitted: Sua solicitação de suporte foi enviada com sucesso
subjectAtLeast5Characters: O assunto deve ter pelo menos 5 caracteres
fillAllRequiredFields: Preencha todos os campos obrigatórios
typicallyRespondWithin: Normalmente respondemos em 24-48 horas
responseTime: Tempo de resposta
submitTicket: Enviar ticket
describeIssueInDetail: Descreva seu problema ou dúvida em detalhes...
ticketMessageLabel: Mensagem
enterSubject: Digite o assunto
ticketSubjectLabel: Assunto
noticeLabel: Avisos
announcementsAndServiceUpdates: Comunicados e atualizações do serviço da Kestrune
noNotices: Nenhum aviso
newAnnouncementsAppearHere: Novos comunicados da empresa aparecerão aqui.
markAllAsRead: Marcar tudo como lido
unreadLabel: Não lido
moreUnreadInInbox: Mais avisos não lidos na sua caixa de entrada: {count}
unableToRefreshNotices: Não foi possível atualizar os avisos.
appRunsOnSecurityProtocol: {appName} é uma ferramenta educacional de segurança de rede que ajuda os usuários a entender a proteção da privacidade e a comunicação segura em rede. Ela se destina ao ensino e à pesquisa sobre protocolos de rede, criptografia e tecnologias de privacidade. Todas as operações são executadas localmente no seu dispositivo, de acordo com as leis e regulamentos aplicáveis.
privacyAndSupport: Privacidade e suporte
confirmAtLeast13: Confirmo que tenho pelo menos 13 anos
termsOfUse: Termos de Uso
privacyPolicy: Política de Privacidade
pleaseConfirmAtLeast13: Confirme que você tem pelo menos 13 anos para continuar
pleaseAcceptTermsAndPrivacy: Aceite os Termos de Uso e a Política de Privacidade
statusPending: Pendente
multipleDeviceSupport: Suporte a vários dispositivos
priorityCustomerSupport: Atendimento prioritário ao cliente
"""

GLOSSARY["fil"] = "referral = referral (loanword; the act: pag-refer), commission = komisyon, bonus = bonus, tier = antas, ticket = tiket, notice = abiso"
DRAFTS["fil"] = """
yourReferralCode: Ang Iyong Referral Code
referral: Pag-refer
useMyReferralCodeWebsite: Gamitin ang aking referral code {code}: bisitahin ang opisyal na website {websiteLink}
useMyReferralCodeDownload: Gamitin ang aking referral code {code}: direktang i-download mula sa {shortLink} o bisitahin ang opisyal na website {websiteLink}
shareVia: Ibahagi sa pamamagitan ng
getExtraDaysFree: Makakuha ng dagdag na {days} araw nang libre
yourReferralPoster: Ang Iyong Referral Poster
usingCodeForExtra: Gamit ang Code, Dagdag na
daysFree: Araw nang Libre
failedToGenerateImage: Hindi nagawa ang larawan
unableToCaptureQrCode: Hindi makuha ang QR code
permissionDeniedSaveImages: Walang pahintulot na mag-save ng mga larawan
shareQrCodeOnSocialMedia: Ibahagi ang QR code na ito sa social media, business card, o mga materyales sa marketing
referrals: Mga Na-refer
directReferral: Direktang Referral
tierDiamond: Diyamante
tierPlatinum: Platino
tierBronze: Tanso
newThisMonth: Bago Ngayong Buwan
totalMembers: Kabuuang Miyembro
members: Mga Miyembro
upgradeTierToUnlockLevels: I-upgrade ang iyong antas para ma-unlock ang higit pang antas ng referral
quinaryReferral: Ikalimang Antas na Referral
quaternaryReferral: Ikaapat na Antas na Referral
tertiaryReferral: Ikatlong Antas na Referral
secondaryReferral: Ikalawang Antas na Referral
rewards: Mga Gantimpala
earnings: Mga Kita
firstPaymentBonus: Bonus sa Unang Bayad
earningsHistory: Kasaysayan ng Kita
commissionEarned: Nakuhang Komisyon
referralRewardReversed: Binawing Gantimpala sa Referral
totalEarnings: Kabuuang Kita
failedToClaimBonus: Hindi nakuha ang bonus. Pakisubukang muli.
claimed: Nakuha na
bonusClaimedSuccessfully: Matagumpay na nakuha ang bonus!
getStartedFree: Magsimula nang Libre
instantOnSignup: Agad sa pag-sign up
signUpAndShareToClaim: Mag-sign up at magbahagi para makuha ang bonus na ito!
signUpNowToGetBonus: Mag-sign up na para agad makuha ang bonus na ito!
claimNow: Kunin Ngayon
referBonus: Bonus sa Pag-refer
noBonusesAvailable: Walang available na bonus
availableBonuses: Mga Available na Bonus
thanksForYourRating: Salamat sa iyong rating!
failedToSubmitRating: Hindi naipadala ang rating. Pakisubukang muli.
referralCodeOptional: Referral Code (Opsyonal)
startYourJourneyWith: Simulan ang iyong paglalakbay kasama ang {appName}
activityHistory: Kasaysayan ng Aktibidad
sortCode: Sort Code ng Bangko
ticketClosedOpenNew: Sarado na ang tiket na ito. Mangyaring magbukas ng bago.
typeYourMessage: I-type ang iyong mensahe...
newTicket: Bagong Tiket
statusRespondedCaps: Nasagot
statusClosedCaps: Sarado
statusPendingCaps: Nakabinbin
statusOpenCaps: Bukas
ticketSenderSupport: Ahente ng Suporta
ticketSenderYou: Ikaw
createTicketToGetHelp: Gumawa ng tiket para makakuha ng tulong
noTicketsYet: Wala pang tiket
myTickets: Aking mga Tiket
supportTicketCreated: Nagawa na ang tiket sa suporta
clickMeForHelp: I-click ako para sa tulong
pleaseWaitMinutesBeforeSending: Mangyaring maghintay ng {minutes} minuto bago magpadala ng isa pang mensahe
oneTicketPerDay: Isang tiket lang bawat araw ang maaari mong gawin. Pakisubukang muli bukas
supportRequestSubmitted: Matagumpay na naipadala ang iyong kahilingan sa suporta
subjectAtLeast5Characters: Dapat may hindi bababa sa 5 character ang paksa
fillAllRequiredFields: Pakipunan ang lahat ng kinakailangang field
typicallyRespondWithin: Karaniwan kaming sumasagot sa loob ng 24-48 oras
responseTime: Oras ng Pagsagot
submitTicket: Ipadala ang Tiket
describeIssueInDetail: Ilarawan nang detalyado ang iyong problema o tanong...
ticketMessageLabel: Mensahe
enterSubject: Ilagay ang paksa
ticketSubjectLabel: Paksa
noticeLabel: Mga Abiso
announcementsAndServiceUpdates: Mga anunsyo at update sa serbisyo mula sa Kestrune
noNotices: Walang abiso
newAnnouncementsAppearHere: Lalabas dito ang mga bagong anunsyo ng kumpanya.
markAllAsRead: Markahan lahat bilang nabasa
unreadLabel: Hindi pa nababasa
moreUnreadInInbox: {count} pang hindi nababasa sa iyong inbox
unableToRefreshNotices: Hindi ma-refresh ang mga abiso.
appRunsOnSecurityProtocol: Ang {appName} ay isang pang-edukasyong kasangkapan sa seguridad ng network na tumutulong sa mga user na maunawaan ang proteksyon ng privacy at ligtas na komunikasyon sa network. Ginagamit ito para sa edukasyon at pananaliksik sa mga network protocol, encryption at mga teknolohiya sa privacy. Lahat ng operasyon ay tumatakbo nang lokal sa iyong device alinsunod sa mga naaangkop na batas at regulasyon.
privacyAndSupport: Privacy at Suporta
confirmAtLeast13: Kinukumpirma kong ako ay hindi bababa sa 13 taong gulang
termsOfUse: Mga Tuntunin ng Paggamit
privacyPolicy: Patakaran sa Privacy
pleaseConfirmAtLeast13: Pakikumpirma na ikaw ay hindi bababa sa 13 taong gulang para magpatuloy
pleaseAcceptTermsAndPrivacy: Pakitanggap ang Mga Tuntunin ng Paggamit at Patakaran sa Privacy
statusPending: Nakabinbin
multipleDeviceSupport: Suporta sa maraming device
priorityCustomerSupport: Priyoridad na suporta sa customer
"""

GLOSSARY["id"] = "referral = referal, commission = komisi, bonus = bonus, tier = tingkat, ticket = tiket, notice = pemberitahuan"
DRAFTS["id"] = """
yourReferralCode: Kode Referal Anda
referral: Referal
referralCodeLabel: Kode Referal:
useMyReferralCodeWebsite: Gunakan kode referal saya {code}: kunjungi situs web resmi {websiteLink}
useMyReferralCodeDownload: Gunakan kode referal saya {code}: unduh langsung dari {shortLink} atau kunjungi situs web resmi {websiteLink}
shareVia: Bagikan melalui
getExtraDaysFree: Dapatkan gratis {days} hari tambahan
yourReferralPoster: Poster Referal Anda
usingCodeForExtra: Pakai Kode untuk Tambahan
daysFree: Hari Gratis
failedToGenerateImage: Gagal membuat gambar
unableToCaptureQrCode: Tidak dapat mengambil kode QR
permissionDeniedSaveImages: Izin untuk menyimpan gambar ditolak
shareQrCodeOnSocialMedia: Bagikan kode QR ini di media sosial, kartu nama, atau materi pemasaran
referrals: Daftar Referal
directReferral: Referal Langsung
tierDiamond: Berlian
tierPlatinum: Platina
tierGold: Emas
tierSilver: Perak
tierBronze: Perunggu
newThisMonth: Baru Bulan Ini
totalMembers: Total Anggota
members: Anggota
upgradeTierToUnlockLevels: Naikkan tingkat Anda untuk membuka lebih banyak level referal
quinaryReferral: Referal Level 5
quaternaryReferral: Referal Level 4
tertiaryReferral: Referal Level 3
secondaryReferral: Referal Level 2
rewards: Hadiah
earnings: Pendapatan
firstPaymentBonus: Bonus Pembayaran Pertama
earningsHistory: Riwayat Pendapatan
commissionEarned: Komisi Diperoleh
referralRewardReversed: Hadiah Referal Dibatalkan
totalEarnings: Total Pendapatan
promoCashback: Uang kembali promo
referralReward: Hadiah Referal
failedToClaimBonus: Gagal mengklaim bonus. Silakan coba lagi.
claimed: Sudah Diklaim
bonusClaimedSuccessfully: Bonus berhasil diklaim!
getStartedFree: Mulai Gratis
instantOnSignup: Langsung saat mendaftar
signUpAndShareToClaim: Daftar dan bagikan untuk mengklaim bonus ini!
signUpNowToGetBonus: Daftar sekarang untuk langsung mendapatkan bonus ini!
claimNow: Klaim Sekarang
shareBonus: Bonus Berbagi
referBonus: Bonus Referal
dailyBonus: Bonus Selamat Datang
noBonusesAvailable: Tidak ada bonus yang tersedia
availableBonuses: Bonus yang Tersedia
thanksForYourRating: Terima kasih atas penilaian Anda!
failedToSubmitRating: Gagal mengirim penilaian. Silakan coba lagi.
referralCodeOptional: Kode Referal (Opsional)
startYourJourneyWith: Mulai perjalanan Anda bersama {appName}
activityHistory: Riwayat Aktivitas
sortCode: Kode Sortir Bank
ticketClosedOpenNew: Tiket ini sudah ditutup. Silakan buka tiket baru.
typeYourMessage: Ketik pesan Anda...
newTicket: Tiket Baru
statusRespondedCaps: DIBALAS
statusClosedCaps: DITUTUP
statusPendingCaps: MENUNGGU
statusOpenCaps: TERBUKA
ticketSenderSupport: Dukungan
ticketSenderYou: Anda
createTicketToGetHelp: Buat tiket untuk mendapatkan bantuan
noTicketsYet: Belum ada tiket
myTickets: Tiket Saya
supportTicketCreated: Tiket dukungan telah dibuat
clickMeForHelp: Klik saya untuk bantuan
pleaseWaitMinutesBeforeSending: Harap tunggu {minutes} menit sebelum mengirim pesan lain
oneTicketPerDay: Anda hanya dapat membuat satu tiket per hari. Silakan coba lagi besok
supportRequestSubmitted: Permintaan dukungan Anda berhasil dikirim
subjectAtLeast5Characters: Subjek harus terdiri dari minimal 5 karakter
fillAllRequiredFields: Harap isi semua kolom yang wajib diisi
typicallyRespondWithin: Kami biasanya membalas dalam 24-48 jam
responseTime: Waktu Respons
submitTicket: Kirim Tiket
describeIssueInDetail: Jelaskan masalah atau pertanyaan Anda secara rinci...
ticketMessageLabel: Pesan
enterSubject: Masukkan subjek
ticketSubjectLabel: Subjek
noticeLabel: Pemberitahuan
announcementsAndServiceUpdates: Pengumuman dan pembaruan layanan dari Kestrune
noNotices: Tidak ada pemberitahuan
newAnnouncementsAppearHere: Pengumuman perusahaan yang baru akan muncul di sini.
markAllAsRead: Tandai semua sudah dibaca
unreadLabel: Belum dibaca
moreUnreadInInbox: {count} pemberitahuan lain belum dibaca di kotak masuk Anda
unableToRefreshNotices: Tidak dapat memuat ulang pemberitahuan.
appRunsOnSecurityProtocol: {appName} adalah alat edukasi keamanan jaringan yang membantu pengguna memahami perlindungan privasi dan komunikasi jaringan yang aman. Aplikasi ini ditujukan untuk pendidikan dan penelitian tentang protokol jaringan, enkripsi, dan teknologi privasi. Semua operasi berjalan secara lokal di perangkat Anda sesuai dengan hukum dan peraturan yang berlaku.
privacyAndSupport: Privasi dan Dukungan
confirmAtLeast13: Saya mengonfirmasi bahwa saya berusia minimal 13 tahun
termsOfUse: Ketentuan Penggunaan
privacyPolicy: Kebijakan Privasi
pleaseConfirmAtLeast13: Harap konfirmasi bahwa Anda berusia minimal 13 tahun untuk melanjutkan
pleaseAcceptTermsAndPrivacy: Harap setujui Ketentuan Penggunaan dan Kebijakan Privasi
statusPending: Menunggu
multipleDeviceSupport: Dukungan banyak perangkat
priorityCustomerSupport: Dukungan pelanggan prioritas
"""

GLOSSARY["ms"] = "referral = rujukan, commission = komisen, bonus = bonus, tier = peringkat, ticket = tiket, notice = notis"
DRAFTS["ms"] = """
yourReferralCode: Kod Rujukan Anda
referral: Rujukan
referralCodeLabel: Kod Rujukan:
useMyReferralCodeWebsite: Gunakan kod rujukan saya {code}: layari laman web rasmi {websiteLink}
useMyReferralCodeDownload: Gunakan kod rujukan saya {code}: muat turun terus dari {shortLink} atau layari laman web rasmi {websiteLink}
shareVia: Kongsi melalui
getExtraDaysFree: Dapatkan {days} hari tambahan percuma
yourReferralPoster: Poster Rujukan Anda
usingCodeForExtra: Guna Kod untuk Tambahan
daysFree: Hari Percuma
failedToGenerateImage: Gagal menjana imej
unableToCaptureQrCode: Tidak dapat menangkap kod QR
permissionDeniedSaveImages: Kebenaran untuk menyimpan imej ditolak
shareQrCodeOnSocialMedia: Kongsi kod QR ini di media sosial, kad perniagaan atau bahan pemasaran
referrals: Senarai Rujukan
directReferral: Rujukan Langsung
tierGold: Emas
tierSilver: Perak
tierBronze: Gangsa
newThisMonth: Baharu Bulan Ini
totalMembers: Jumlah Ahli
members: Ahli
upgradeTierToUnlockLevels: Naik taraf peringkat anda untuk membuka lebih banyak tahap rujukan
quinaryReferral: Rujukan Tahap 5
quaternaryReferral: Rujukan Tahap 4
tertiaryReferral: Rujukan Tahap 3
secondaryReferral: Rujukan Tahap 2
rewards: Ganjaran
earnings: Pendapatan
firstPaymentBonus: Bonus Bayaran Pertama
earningsHistory: Sejarah Pendapatan
commissionEarned: Komisen Diperoleh
referralRewardReversed: Ganjaran Rujukan Dibatalkan
totalEarnings: Jumlah Pendapatan
promoCashback: Pulangan tunai promosi
referralReward: Ganjaran Rujukan
failedToClaimBonus: Gagal menuntut bonus. Sila cuba lagi.
claimed: Telah Dituntut
bonusClaimedSuccessfully: Bonus berjaya dituntut!
getStartedFree: Mulakan Secara Percuma
instantOnSignup: Serta-merta semasa mendaftar
signUpAndShareToClaim: Daftar dan kongsi untuk menuntut bonus ini!
signUpNowToGetBonus: Daftar sekarang untuk mendapatkan bonus ini dengan serta-merta!
claimNow: Tuntut Sekarang
shareBonus: Bonus Kongsi
referBonus: Bonus Rujukan
dailyBonus: Bonus Alu-aluan
noBonusesAvailable: Tiada bonus tersedia
availableBonuses: Bonus Tersedia
thanksForYourRating: Terima kasih atas penilaian anda!
failedToSubmitRating: Gagal menghantar penilaian. Sila cuba lagi.
referralCodeOptional: Kod Rujukan (Pilihan)
startYourJourneyWith: Mulakan perjalanan anda bersama {appName}
activityHistory: Sejarah Aktiviti
sortCode: Kod Isihan Bank
ticketClosedOpenNew: Tiket ini telah ditutup. Sila buka tiket baharu.
typeYourMessage: Taip mesej anda...
newTicket: Tiket Baharu
statusRespondedCaps: DIJAWAB
statusClosedCaps: DITUTUP
statusPendingCaps: DALAM PROSES
statusOpenCaps: DIBUKA
ticketSenderSupport: Sokongan
ticketSenderYou: Anda
createTicketToGetHelp: Buat tiket untuk mendapatkan bantuan
noTicketsYet: Belum ada tiket
myTickets: Tiket Saya
supportTicketCreated: Tiket sokongan telah dibuat
clickMeForHelp: Klik saya untuk bantuan
pleaseWaitMinutesBeforeSending: Sila tunggu {minutes} minit sebelum menghantar mesej lain
oneTicketPerDay: Anda hanya boleh membuat satu tiket sehari. Sila cuba lagi esok
supportRequestSubmitted: Permintaan sokongan anda telah berjaya dihantar
subjectAtLeast5Characters: Subjek mestilah sekurang-kurangnya 5 aksara
fillAllRequiredFields: Sila isi semua medan yang diperlukan
typicallyRespondWithin: Kami biasanya membalas dalam masa 24-48 jam
responseTime: Masa Respons
submitTicket: Hantar Tiket
describeIssueInDetail: Terangkan isu atau soalan anda dengan terperinci...
ticketMessageLabel: Mesej
enterSubject: Masukkan subjek
ticketSubjectLabel: Subjek
noticeLabel: Notis
announcementsAndServiceUpdates: Pengumuman dan kemas kini perkhidmatan daripada Kestrune
noNotices: Tiada notis
newAnnouncementsAppearHere: Pengumuman baharu syarikat akan dipaparkan di sini.
markAllAsRead: Tandakan semua sebagai dibaca
unreadLabel: Belum dibaca
moreUnreadInInbox: {count} lagi notis belum dibaca dalam peti masuk anda
unableToRefreshNotices: Tidak dapat memuat semula notis.
appRunsOnSecurityProtocol: {appName} ialah alat pendidikan keselamatan rangkaian yang membantu pengguna memahami perlindungan privasi dan komunikasi rangkaian yang selamat. Ia digunakan untuk pendidikan dan penyelidikan tentang protokol rangkaian, penyulitan dan teknologi privasi. Semua operasi dijalankan secara setempat pada peranti anda selaras dengan undang-undang dan peraturan yang berkenaan.
privacyAndSupport: Privasi dan Sokongan
confirmAtLeast13: Saya mengesahkan bahawa saya berumur sekurang-kurangnya 13 tahun
termsOfUse: Terma Penggunaan
privacyPolicy: Dasar Privasi
pleaseConfirmAtLeast13: Sila sahkan bahawa anda berumur sekurang-kurangnya 13 tahun untuk meneruskan
pleaseAcceptTermsAndPrivacy: Sila terima Terma Penggunaan dan Dasar Privasi
statusPending: Menunggu
multipleDeviceSupport: Sokongan pelbagai peranti
priorityCustomerSupport: Sokongan pelanggan keutamaan
"""

GLOSSARY["jv"] = "referral = referal (the Referral tab itself keeps the English word), commission = komisi, bonus = bonus, tier = tingkatan, ticket = tiket, notice = kabar"
DRAFTS["jv"] = """
yourReferralCode: Kode Referal Panjenengan
referralCodeLabel: Kode Referal:
useMyReferralCodeWebsite: Gunakake kode referalku {code}: priksa situs web resmi {websiteLink}
useMyReferralCodeDownload: Gunakake kode referalku {code}: undhuh langsung saka {shortLink} utawa priksa situs web resmi {websiteLink}
shareVia: Bagekake liwat
getExtraDaysFree: Entuk tambahan {days} dina gratis
yourReferralPoster: Poster Referal Panjenengan
usingCodeForExtra: Nganggo Kode kanggo Tambahan
daysFree: Dina Gratis
failedToGenerateImage: Gagal nggawe gambar
unableToCaptureQrCode: Ora bisa njupuk kode QR
permissionDeniedSaveImages: Ora diwenehi idin nyimpen gambar
shareQrCodeOnSocialMedia: Bagekake kode QR iki ing media sosial, kertu jeneng, utawa bahan pemasaran
referrals: Daftar Referal
directReferral: Referal Langsung
tierDiamond: Inten
tierPlatinum: Platina
tierGold: Emas
tierSilver: Salaka
tierBronze: Prunggu
newThisMonth: Anyar Sasi Iki
totalMembers: Total Anggota
members: Anggota
upgradeTierToUnlockLevels: Munggahake tingkatan panjenengan kanggo mbukak luwih akeh level referal
quinaryReferral: Referal Level 5
quaternaryReferral: Referal Level 4
tertiaryReferral: Referal Level 3
secondaryReferral: Referal Level 2
rewards: Ganjaran
earnings: Pangasilan
firstPaymentBonus: Bonus Pambayaran Kapisan
earningsHistory: Riwayat Pangasilan
commissionEarned: Komisi sing Ditampa
referralRewardReversed: Ganjaran Referal Dibatalake
totalEarnings: Total Pangasilan
promoCashback: Cashback promosi
referralReward: Ganjaran Referal
failedToClaimBonus: Gagal njupuk bonus. Mangga coba maneh.
claimed: Wis Dijupuk
bonusClaimedSuccessfully: Bonus kasil dijupuk!
getStartedFree: Miwiti Gratis
instantOnSignup: Langsung nalika ndaftar
signUpAndShareToClaim: Ndaftar lan bagekake kanggo njupuk bonus iki!
signUpNowToGetBonus: Ndaftar saiki kanggo langsung entuk bonus iki!
claimNow: Jupuk Saiki
shareBonus: Bonus Bagekake
referBonus: Bonus Referal
dailyBonus: Bonus Sugeng Rawuh
noBonusesAvailable: Ora ana bonus sing kasedhiya
availableBonuses: Bonus sing Kasedhiya
thanksForYourRating: Matur nuwun kanggo biji panjenengan!
failedToSubmitRating: Gagal ngirim biji. Mangga coba maneh.
referralCodeOptional: Kode Referal (Opsional)
startYourJourneyWith: Miwiti lelampahan panjenengan karo {appName}
activityHistory: Riwayat Aktivitas
sortCode: Kode Urut Bank
ticketClosedOpenNew: Tiket iki wis ditutup. Mangga bukak tiket anyar.
typeYourMessage: Ketik pesen panjenengan...
newTicket: Tiket Anyar
statusRespondedCaps: Wis Dijawab
statusClosedCaps: Ditutup
statusPendingCaps: Nunggu
statusOpenCaps: Kabukak
ticketSenderSupport: Dhukungan
ticketSenderYou: Panjenengan
createTicketToGetHelp: Gawe tiket kanggo njaluk pitulungan
noTicketsYet: Durung ana tiket
myTickets: Tiketku
supportTicketCreated: Tiket dhukungan wis digawe
clickMeForHelp: Klik aku kanggo pitulungan
pleaseWaitMinutesBeforeSending: Mangga ngenteni {minutes} menit sadurunge ngirim pesen liyane
oneTicketPerDay: Panjenengan mung bisa nggawe siji tiket saben dina. Mangga coba maneh sesuk
supportRequestSubmitted: Panyuwunan dhukungan panjenengan kasil dikirim
subjectAtLeast5Characters: Subjek kudu paling sethithik 5 karakter
fillAllRequiredFields: Mangga isi kabeh kolom sing wajib
typicallyRespondWithin: Biasane kita mangsuli sajrone 24-48 jam
responseTime: Wektu Wangsulan
submitTicket: Kirim Tiket
describeIssueInDetail: Critakake masalah utawa pitakonan panjenengan kanthi rinci...
ticketMessageLabel: Pesen
enterSubject: Lebokake subjek
ticketSubjectLabel: Subjek
noticeLabel: Kabar
announcementsAndServiceUpdates: Pangumuman lan nganyari layanan saka Kestrune
noNotices: Ora ana kabar
newAnnouncementsAppearHere: Pangumuman anyar saka perusahaan bakal katon ing kene.
markAllAsRead: Tandhani kabeh wis diwaca
unreadLabel: Durung diwaca
moreUnreadInInbox: {count} kabar liyane durung diwaca ing kothak mlebu panjenengan
unableToRefreshNotices: Ora bisa nyegerake kabar.
appRunsOnSecurityProtocol: {appName} iku piranti pendhidhikan keamanan jaringan sing mbantu pangguna mangerteni pangreksan privasi lan komunikasi jaringan sing aman. Piranti iki kanggo pendhidhikan lan panliten babagan protokol jaringan, enkripsi, lan teknologi privasi. Kabeh operasi mlaku sacara lokal ing piranti panjenengan miturut ukum lan peraturan sing ditrapake.
privacyAndSupport: Privasi lan Dhukungan
confirmAtLeast13: Aku ngonfirmasi yen umurku paling sethithik 13 taun
termsOfUse: Katentuan Panggunaan
privacyPolicy: Kabijakan Privasi
pleaseConfirmAtLeast13: Mangga konfirmasi yen umur panjenengan paling sethithik 13 taun kanggo nerusake
pleaseAcceptTermsAndPrivacy: Mangga tampa Katentuan Panggunaan lan Kabijakan Privasi
statusPending: Nunggu
multipleDeviceSupport: Dhukungan pirang-pirang piranti
priorityCustomerSupport: Dhukungan pelanggan prioritas
"""

GLOSSARY["tr"] = "referral = referans, commission = komisyon, bonus = bonus, tier = seviye (referral depth: düzey), ticket = talep (destek talebi), notice = duyuru"
DRAFTS["tr"] = """
yourReferralCode: Referans Kodunuz
referral: Referans
referralCodeLabel: Referans Kodu:
useMyReferralCodeWebsite: {code} referans kodumu kullanın: resmi web sitesini ziyaret edin {websiteLink}
useMyReferralCodeDownload: {code} referans kodumu kullanın: doğrudan {shortLink} adresinden indirin veya resmi web sitesini ziyaret edin {websiteLink}
shareVia: Şununla paylaş
getExtraDaysFree: Ekstra {days} gün ücretsiz kazanın
yourReferralPoster: Referans Afişiniz
usingCodeForExtra: Kodla Ekstra
daysFree: Gün Ücretsiz
failedToGenerateImage: Görsel oluşturulamadı
unableToCaptureQrCode: QR kodu yakalanamadı
permissionDeniedSaveImages: Görselleri kaydetme izni reddedildi
shareQrCodeOnSocialMedia: Bu QR kodunu sosyal medyada, kartvizitlerde veya pazarlama materyallerinde paylaşın
referrals: Referanslar
directReferral: Doğrudan Referans
tierDiamond: Elmas
tierPlatinum: Platin
tierGold: Altın
tierSilver: Gümüş
tierBronze: Bronz
newThisMonth: Bu Ay Yeni
totalMembers: Toplam Üye
members: Üyeler
upgradeTierToUnlockLevels: Daha fazla referans düzeyinin kilidini açmak için seviyenizi yükseltin
quinaryReferral: 5. Düzey Referans
quaternaryReferral: 4. Düzey Referans
tertiaryReferral: 3. Düzey Referans
secondaryReferral: 2. Düzey Referans
rewards: Ödüller
earnings: Kazançlar
firstPaymentBonus: İlk Ödeme Bonusu
earningsHistory: Kazanç Geçmişi
commissionEarned: Kazanılan Komisyon
referralRewardReversed: Referans Ödülü İptal Edildi
totalEarnings: Toplam Kazanç
promoCashback: Promosyon nakit iadesi
referralReward: Referans Ödülü
failedToClaimBonus: Bonus alınamadı. Lütfen tekrar deneyin.
claimed: Alındı
bonusClaimedSuccessfully: Bonus başarıyla alındı!
getStartedFree: Ücretsiz Başlayın
instantOnSignup: Kayıtta anında
signUpAndShareToClaim: Bu bonusu almak için kaydolun ve paylaşın!
signUpNowToGetBonus: Bu bonusu anında almak için hemen kaydolun!
claimNow: Hemen Al
shareBonus: Paylaşım Bonusu
referBonus: Referans Bonusu
dailyBonus: Hoş Geldin Bonusu
noBonusesAvailable: Kullanılabilir bonus yok
availableBonuses: Kullanılabilir Bonuslar
thanksForYourRating: Değerlendirmeniz için teşekkürler!
failedToSubmitRating: Değerlendirme gönderilemedi. Lütfen tekrar deneyin.
referralCodeOptional: Referans Kodu (İsteğe Bağlı)
startYourJourneyWith: {appName} ile yolculuğunuza başlayın
activityHistory: Etkinlik Geçmişi
sortCode: Banka Şube Kodu (Sort Code)
ticketClosedOpenNew: Bu talep kapatıldı. Lütfen yeni bir talep açın.
typeYourMessage: Mesajınızı yazın...
newTicket: Yeni Talep
statusRespondedCaps: YANITLANDI
statusClosedCaps: KAPALI
statusPendingCaps: BEKLEMEDE
statusOpenCaps: AÇIK
ticketSenderSupport: Destek
ticketSenderYou: Siz
createTicketToGetHelp: Yardım almak için bir talep oluşturun
noTicketsYet: Henüz talep yok
myTickets: Taleplerim
supportTicketCreated: Destek talebi oluşturuldu
clickMeForHelp: Yardım için bana tıklayın
pleaseWaitMinutesBeforeSending: Başka bir mesaj göndermeden önce lütfen {minutes} dakika bekleyin
oneTicketPerDay: Günde yalnızca bir talep oluşturabilirsiniz. Lütfen yarın tekrar deneyin
supportRequestSubmitted: Destek talebiniz başarıyla gönderildi
subjectAtLeast5Characters: Konu en az 5 karakter olmalıdır
fillAllRequiredFields: Lütfen tüm zorunlu alanları doldurun
typicallyRespondWithin: Genellikle 24-48 saat içinde yanıt veririz
responseTime: Yanıt Süresi
submitTicket: Talebi Gönder
describeIssueInDetail: Sorununuzu veya sorunuzu ayrıntılı olarak açıklayın...
ticketMessageLabel: Mesaj
enterSubject: Konu girin
ticketSubjectLabel: Konu
noticeLabel: Duyurular
announcementsAndServiceUpdates: Kestrune'dan duyurular ve hizmet güncellemeleri
noNotices: Duyuru yok
newAnnouncementsAppearHere: Şirketin yeni duyuruları burada görünecek.
markAllAsRead: Tümünü okundu olarak işaretle
unreadLabel: Okunmadı
moreUnreadInInbox: Gelen kutunuzda {count} okunmamış duyuru daha var
unableToRefreshNotices: Duyurular yenilenemedi.
appRunsOnSecurityProtocol: {appName} uygulaması, kullanıcıların gizlilik korumasını ve güvenli ağ iletişimini anlamalarına yardımcı olan eğitim amaçlı bir ağ güvenliği aracıdır. Ağ protokolleri, şifreleme ve gizlilik teknolojileri üzerine eğitim ve araştırmaya hizmet eder. Tüm işlemler, yürürlükteki yasa ve düzenlemelere uygun olarak cihazınızda yerel olarak çalışır.
privacyAndSupport: Gizlilik ve Destek
confirmAtLeast13: En az 13 yaşında olduğumu onaylıyorum
termsOfUse: Kullanım Koşulları
privacyPolicy: Gizlilik Politikası
pleaseConfirmAtLeast13: Devam etmek için lütfen en az 13 yaşında olduğunuzu onaylayın
pleaseAcceptTermsAndPrivacy: Lütfen Kullanım Koşullarını ve Gizlilik Politikasını kabul edin
statusPending: Beklemede
multipleDeviceSupport: Çoklu cihaz desteği
priorityCustomerSupport: Öncelikli müşteri desteği
"""

GLOSSARY["vi"] = "referral = giới thiệu, commission = hoa hồng, bonus = thưởng, tier = hạng (referral depth: cấp), ticket = phiếu hỗ trợ, notice = thông báo"
DRAFTS["vi"] = """
yourReferralCode: Mã giới thiệu của bạn
referral: Giới thiệu
referralCodeLabel: Mã giới thiệu:
useMyReferralCodeWebsite: Dùng mã giới thiệu của tôi {code}: truy cập trang web chính thức {websiteLink}
useMyReferralCodeDownload: Dùng mã giới thiệu của tôi {code}: tải trực tiếp từ {shortLink} hoặc truy cập trang web chính thức {websiteLink}
shareVia: Chia sẻ qua
getExtraDaysFree: Nhận thêm {days} ngày miễn phí
yourReferralPoster: Áp phích giới thiệu của bạn
usingCodeForExtra: Dùng mã để nhận thêm
daysFree: Ngày miễn phí
failedToGenerateImage: Không thể tạo hình ảnh
unableToCaptureQrCode: Không thể chụp mã QR
permissionDeniedSaveImages: Không có quyền lưu hình ảnh
shareQrCodeOnSocialMedia: Chia sẻ mã QR này trên mạng xã hội, danh thiếp hoặc tài liệu tiếp thị
referrals: Người được giới thiệu
directReferral: Giới thiệu trực tiếp
tierDiamond: Kim cương
tierPlatinum: Bạch kim
tierGold: Vàng
tierSilver: Bạc
tierBronze: Đồng
newThisMonth: Mới trong tháng này
totalMembers: Tổng số thành viên
members: Thành viên
upgradeTierToUnlockLevels: Nâng hạng của bạn để mở khóa thêm cấp giới thiệu
quinaryReferral: Giới thiệu cấp 5
quaternaryReferral: Giới thiệu cấp 4
tertiaryReferral: Giới thiệu cấp 3
secondaryReferral: Giới thiệu cấp 2
rewards: Phần thưởng
earnings: Thu nhập
firstPaymentBonus: Thưởng thanh toán đầu tiên
earningsHistory: Lịch sử thu nhập
commissionEarned: Hoa hồng nhận được
referralRewardReversed: Thưởng giới thiệu bị thu hồi
totalEarnings: Tổng thu nhập
promoCashback: Hoàn tiền khuyến mãi
referralReward: Thưởng giới thiệu
failedToClaimBonus: Không thể nhận thưởng. Vui lòng thử lại.
claimed: Đã nhận
bonusClaimedSuccessfully: Đã nhận thưởng thành công!
getStartedFree: Bắt đầu miễn phí
instantOnSignup: Nhận ngay khi đăng ký
signUpAndShareToClaim: Đăng ký và chia sẻ để nhận phần thưởng này!
signUpNowToGetBonus: Đăng ký ngay để nhận phần thưởng này tức thì!
claimNow: Nhận ngay
shareBonus: Thưởng chia sẻ
referBonus: Thưởng mời bạn
dailyBonus: Thưởng chào mừng
noBonusesAvailable: Không có phần thưởng nào
availableBonuses: Phần thưởng hiện có
thanksForYourRating: Cảm ơn bạn đã đánh giá!
failedToSubmitRating: Không thể gửi đánh giá. Vui lòng thử lại.
referralCodeOptional: Mã giới thiệu (không bắt buộc)
startYourJourneyWith: Bắt đầu hành trình của bạn với {appName}
activityHistory: Lịch sử hoạt động
ticketClosedOpenNew: Phiếu hỗ trợ này đã đóng. Vui lòng tạo phiếu mới.
typeYourMessage: Nhập tin nhắn của bạn...
newTicket: Phiếu mới
statusRespondedCaps: Đã phản hồi
statusClosedCaps: Đã đóng
statusPendingCaps: Đang chờ
statusOpenCaps: Đang mở
ticketSenderSupport: Hỗ trợ
ticketSenderYou: Bạn
createTicketToGetHelp: Tạo phiếu hỗ trợ để được giúp đỡ
noTicketsYet: Chưa có phiếu hỗ trợ nào
myTickets: Phiếu của tôi
supportTicketCreated: Đã tạo phiếu hỗ trợ
clickMeForHelp: Nhấn vào đây để được trợ giúp
pleaseWaitMinutesBeforeSending: Vui lòng đợi {minutes} phút trước khi gửi tin nhắn khác
oneTicketPerDay: Bạn chỉ có thể tạo một phiếu mỗi ngày. Vui lòng thử lại vào ngày mai
supportRequestSubmitted: Yêu cầu hỗ trợ của bạn đã được gửi thành công
subjectAtLeast5Characters: Tiêu đề phải có ít nhất 5 ký tự
fillAllRequiredFields: Vui lòng điền tất cả các trường bắt buộc
typicallyRespondWithin: Chúng tôi thường phản hồi trong vòng 24-48 giờ
responseTime: Thời gian phản hồi
submitTicket: Gửi phiếu
describeIssueInDetail: Mô tả chi tiết vấn đề hoặc câu hỏi của bạn...
ticketMessageLabel: Nội dung
enterSubject: Nhập tiêu đề
ticketSubjectLabel: Tiêu đề
noticeLabel: Thông báo
announcementsAndServiceUpdates: Thông báo và cập nhật dịch vụ từ Kestrune
noNotices: Không có thông báo
newAnnouncementsAppearHere: Thông báo mới của công ty sẽ hiển thị tại đây.
markAllAsRead: Đánh dấu tất cả là đã đọc
unreadLabel: Chưa đọc
moreUnreadInInbox: Còn {count} thông báo chưa đọc trong hộp thư của bạn
unableToRefreshNotices: Không thể làm mới thông báo.
appRunsOnSecurityProtocol: {appName} là công cụ giáo dục về an ninh mạng, giúp người dùng hiểu về bảo vệ quyền riêng tư và giao tiếp mạng an toàn. Công cụ phục vụ giáo dục và nghiên cứu về giao thức mạng, mã hóa và công nghệ quyền riêng tư. Mọi thao tác đều chạy cục bộ trên thiết bị của bạn, tuân thủ pháp luật và quy định hiện hành.
privacyAndSupport: Quyền riêng tư và hỗ trợ
confirmAtLeast13: Tôi xác nhận rằng tôi đủ 13 tuổi trở lên
termsOfUse: Điều khoản sử dụng
privacyPolicy: Chính sách quyền riêng tư
pleaseConfirmAtLeast13: Vui lòng xác nhận bạn đủ 13 tuổi trở lên để tiếp tục
pleaseAcceptTermsAndPrivacy: Vui lòng chấp nhận Điều khoản sử dụng và Chính sách quyền riêng tư
statusPending: Đang chờ xử lý
multipleDeviceSupport: Hỗ trợ nhiều thiết bị
priorityCustomerSupport: Hỗ trợ khách hàng ưu tiên
"""

GLOSSARY["zh"] = "referral = 推薦, commission = 佣金, bonus = 獎勵 (rewards: 回饋), tier = 等級 (referral depth: 層級), ticket = 工單, notice = 通知 (announcement: 公告)"
DRAFTS["zh"] = """
yourReferralCode: 您的推薦碼
referral: 推薦
referralCodeLabel: 推薦碼：
useMyReferralCodeWebsite: 使用我的推薦碼 {code}：請查看官方網站 {websiteLink}
useMyReferralCodeDownload: 使用我的推薦碼 {code}：可直接從 {shortLink} 下載，或查看官方網站 {websiteLink}
shareVia: 分享至
getExtraDaysFree: 額外免費獲得 {days} 天
yourReferralPoster: 您的推薦海報
usingCodeForExtra: 使用推薦碼額外獲得
daysFree: 天免費
failedToGenerateImage: 產生圖片失敗
unableToCaptureQrCode: 無法擷取 QR 碼
permissionDeniedSaveImages: 沒有儲存圖片的權限
shareQrCodeOnSocialMedia: 將此 QR 碼分享到社群媒體、名片或行銷素材上
referrals: 推薦名單
directReferral: 直接推薦
tierDiamond: 鑽石
tierPlatinum: 白金
tierGold: 黃金
tierSilver: 白銀
tierBronze: 青銅
newThisMonth: 本月新增
totalMembers: 成員總數
members: 成員
upgradeTierToUnlockLevels: 升級您的等級以解鎖更多推薦層級
quinaryReferral: 第五級推薦
quaternaryReferral: 第四級推薦
tertiaryReferral: 第三級推薦
secondaryReferral: 第二級推薦
rewards: 回饋
earnings: 收益
firstPaymentBonus: 首次付款獎勵
earningsHistory: 收益紀錄
commissionEarned: 已賺取佣金
referralRewardReversed: 推薦回饋已撤銷
totalEarnings: 總收益
promoCashback: 促銷返現
referralReward: 推薦回饋
failedToClaimBonus: 領取獎勵失敗，請重試。
claimed: 已領取
bonusClaimedSuccessfully: 獎勵領取成功！
getStartedFree: 免費開始
instantOnSignup: 註冊即得
signUpAndShareToClaim: 註冊並分享即可領取此獎勵！
signUpNowToGetBonus: 立即註冊，馬上獲得此獎勵！
claimNow: 立即領取
shareBonus: 分享獎勵
referBonus: 推薦獎勵
noBonusesAvailable: 暫無可用獎勵
availableBonuses: 可領取的獎勵
thanksForYourRating: 感謝您的評分！
failedToSubmitRating: 提交評分失敗，請重試。
referralCodeOptional: 推薦碼（選填）
activityHistory: 活動紀錄
sortCode: 分行代碼
ticketClosedOpenNew: 此工單已關閉，請建立新的工單。
typeYourMessage: 輸入您的訊息...
newTicket: 新工單
statusRespondedCaps: 已回覆
statusClosedCaps: 已關閉
statusPendingCaps: 待處理
statusOpenCaps: 已開啟
ticketSenderSupport: 客服
ticketSenderYou: 您
createTicketToGetHelp: 建立工單以取得協助
noTicketsYet: 尚無工單
myTickets: 我的工單
supportTicketCreated: 客服工單已建立
clickMeForHelp: 點我取得協助
pleaseWaitMinutesBeforeSending: 請等待 {minutes} 分鐘後再傳送下一則訊息
oneTicketPerDay: 您每天只能建立一張工單，請明天再試
supportRequestSubmitted: 您的支援請求已成功提交
subjectAtLeast5Characters: 主旨至少需要 5 個字元
fillAllRequiredFields: 請填寫所有必填欄位
typicallyRespondWithin: 我們通常會在 24-48 小時內回覆
responseTime: 回覆時間
submitTicket: 提交工單
describeIssueInDetail: 請詳細描述您的問題或疑問...
ticketMessageLabel: 訊息
enterSubject: 輸入主旨
ticketSubjectLabel: 主旨
noticeLabel: 通知
noNotices: 暫無通知
newAnnouncementsAppearHere: 公司的新公告將顯示在這裡。
markAllAsRead: 全部標為已讀
unreadLabel: 未讀
moreUnreadInInbox: 收件匣裡還有 {count} 則未讀通知
unableToRefreshNotices: 無法重新整理通知。
appRunsOnSecurityProtocol: {appName} 採用我們自行研究並打造的安全協議，建構於多種成熟的主流協議之上，並經過調校，讓隱私與穩定優先於單純的速度。它在設計上讓我們無從得知：您的活動不在我們可見或保存之列，唯一儲存、用來讓您重新登入的，只有您的登入憑證，且僅以不可逆的雜湊形式保存。我們寧願連線安靜而可靠，也不只求快速。
privacyAndSupport: 隱私與支援
confirmAtLeast13: 我確認我已年滿 13 歲
termsOfUse: 使用條款
privacyPolicy: 隱私權政策
pleaseConfirmAtLeast13: 請確認您已年滿 13 歲以繼續
pleaseAcceptTermsAndPrivacy: 請接受使用條款與隱私權政策
statusPending: 待處理
multipleDeviceSupport: 支援多部裝置
priorityCustomerSupport: 優先客戶支援
"""

GLOSSARY["zh_SG"] = "referral = 推荐, commission = 佣金, bonus = 奖励 (rewards: 回馈), tier = 等级 (referral depth: 层级), ticket = 工单, notice = 通知 (announcement: 公告)"
DRAFTS["zh_SG"] = """
yourReferralCode: 您的推荐码
referral: 推荐
referralCodeLabel: 推荐码：
useMyReferralCodeWebsite: 使用我的推荐码 {code}：请查看官方网站 {websiteLink}
useMyReferralCodeDownload: 使用我的推荐码 {code}：可直接从 {shortLink} 下载，或查看官方网站 {websiteLink}
shareVia: 分享至
getExtraDaysFree: 额外免费获得 {days} 天
yourReferralPoster: 您的推荐海报
usingCodeForExtra: 使用推荐码额外获得
daysFree: 天免费
failedToGenerateImage: 生成图片失败
unableToCaptureQrCode: 无法截取二维码
permissionDeniedSaveImages: 没有保存图片的权限
shareQrCodeOnSocialMedia: 将此二维码分享到社交媒体、名片或营销资料上
referrals: 推荐名单
directReferral: 直接推荐
tierDiamond: 钻石
tierPlatinum: 白金
tierGold: 黄金
tierSilver: 白银
tierBronze: 青铜
newThisMonth: 本月新增
totalMembers: 成员总数
members: 成员
upgradeTierToUnlockLevels: 升级您的等级以解锁更多推荐层级
quinaryReferral: 第五级推荐
quaternaryReferral: 第四级推荐
tertiaryReferral: 第三级推荐
secondaryReferral: 第二级推荐
rewards: 回馈
earnings: 收益
firstPaymentBonus: 首次付款奖励
earningsHistory: 收益记录
commissionEarned: 已赚取佣金
referralRewardReversed: 推荐回馈已撤销
totalEarnings: 总收益
promoCashback: 促销返现
referralReward: 推荐回馈
failedToClaimBonus: 领取奖励失败，请重试。
claimed: 已领取
bonusClaimedSuccessfully: 奖励领取成功！
getStartedFree: 免费开始
instantOnSignup: 注册即得
signUpAndShareToClaim: 注册并分享即可领取此奖励！
signUpNowToGetBonus: 立即注册，马上获得此奖励！
claimNow: 立即领取
shareBonus: 分享奖励
referBonus: 推荐奖励
noBonusesAvailable: 暂无可用奖励
availableBonuses: 可领取的奖励
thanksForYourRating: 感谢您的评分！
failedToSubmitRating: 提交评分失败，请重试。
referralCodeOptional: 推荐码（选填）
activityHistory: 活动记录
sortCode: 分行代码
ticketClosedOpenNew: 此工单已关闭，请创建新的工单。
typeYourMessage: 输入您的消息...
newTicket: 新工单
statusRespondedCaps: 已回复
statusClosedCaps: 已关闭
statusPendingCaps: 待处理
statusOpenCaps: 已开启
createTicketToGetHelp: 创建工单以获取帮助
noTicketsYet: 暂无工单
myTickets: 我的工单
supportTicketCreated: 客服工单已创建
clickMeForHelp: 点我获取帮助
pleaseWaitMinutesBeforeSending: 请等待 {minutes} 分钟后再发送下一条消息
oneTicketPerDay: 您每天只能创建一个工单，请明天再试
supportRequestSubmitted: 您的支持请求已成功提交
subjectAtLeast5Characters: 主题至少需要 5 个字符
fillAllRequiredFields: 请填写所有必填字段
typicallyRespondWithin: 我们通常会在 24-48 小时内回复
responseTime: 回复时间
submitTicket: 提交工单
describeIssueInDetail: 请详细描述您的问题或疑问...
enterSubject: 输入主题
ticketSubjectLabel: 主题
noticeLabel: 通知
noNotices: 暂无通知
newAnnouncementsAppearHere: 公司的新公告将显示在这里。
markAllAsRead: 全部标为已读
unreadLabel: 未读
unableToRefreshNotices: 无法刷新通知。
appRunsOnSecurityProtocol: {appName} 采用我们自主研究并打造的安全协议，构建于多种成熟的主流协议之上，并经过调校，让隐私与稳定优先于单纯的速度。它在设计上让我们无从得知：您的活动不在我们可见或保存之列，唯一存储、用来让您重新登录的，只有您的登录凭证，且仅以不可逆的哈希形式保存。我们宁愿连接安静而可靠，也不只求快速。
privacyAndSupport: 隐私与支持
confirmAtLeast13: 我确认我已年满 13 岁
termsOfUse: 使用条款
privacyPolicy: 隐私政策
pleaseConfirmAtLeast13: 请确认您已年满 13 岁以继续
pleaseAcceptTermsAndPrivacy: 请接受使用条款与隐私政策
statusPending: 待处理
multipleDeviceSupport: 支持多台设备
priorityCustomerSupport: 优先客户支持
"""

GLOSSARY["ja"] = "referral = 紹介, commission = コミッション, bonus = ボーナス, tier = ランク (referral depth: 階層), ticket = チケット, notice = お知らせ"
DRAFTS["ja"] = """
yourReferralCode: あなたの紹介コード
referral: 紹介
referralCodeLabel: 紹介コード：
useMyReferralCodeWebsite: 私の紹介コード {code} を使ってください：公式サイト {websiteLink} をご確認ください
useMyReferralCodeDownload: 私の紹介コード {code} を使ってください：{shortLink} から直接ダウンロードするか、公式サイト {websiteLink} をご確認ください
shareVia: 共有方法
getExtraDaysFree: さらに{days}日間無料
yourReferralPoster: あなたの紹介ポスター
usingCodeForExtra: コード利用でさらに
daysFree: 日間無料
failedToGenerateImage: 画像の生成に失敗しました
unableToCaptureQrCode: QRコードを取得できません
permissionDeniedSaveImages: 画像を保存する権限がありません
shareQrCodeOnSocialMedia: このQRコードをソーシャルメディア、名刺、販促物で共有しましょう
referrals: 紹介一覧
directReferral: 直接紹介
tierDiamond: ダイヤモンド
tierPlatinum: プラチナ
tierGold: ゴールド
tierSilver: シルバー
tierBronze: ブロンズ
newThisMonth: 今月の新規
totalMembers: メンバー総数
members: メンバー
upgradeTierToUnlockLevels: ランクをアップグレードして、さらに多くの紹介階層を解放しましょう
quinaryReferral: 第5階層の紹介
quaternaryReferral: 第4階層の紹介
tertiaryReferral: 第3階層の紹介
secondaryReferral: 第2階層の紹介
rewards: 報酬
earnings: 収益
firstPaymentBonus: 初回支払いボーナス
earningsHistory: 収益履歴
commissionEarned: 獲得したコミッション
referralRewardReversed: 紹介報酬の取り消し
totalEarnings: 総収益
promoCashback: プロモーションキャッシュバック
referralReward: 紹介報酬
failedToClaimBonus: ボーナスを受け取れませんでした。もう一度お試しください。
claimed: 受取済み
bonusClaimedSuccessfully: ボーナスを受け取りました！
getStartedFree: 無料で始める
instantOnSignup: 登録後すぐに付与
signUpAndShareToClaim: 登録して共有すると、このボーナスを受け取れます！
signUpNowToGetBonus: 今すぐ登録して、このボーナスをすぐに受け取りましょう！
claimNow: 今すぐ受け取る
shareBonus: シェアボーナス
referBonus: 紹介ボーナス
dailyBonus: ウェルカムボーナス
noBonusesAvailable: 利用できるボーナスはありません
availableBonuses: 利用可能なボーナス
thanksForYourRating: 評価ありがとうございます！
failedToSubmitRating: 評価を送信できませんでした。もう一度お試しください。
referralCodeOptional: 紹介コード（任意）
startYourJourneyWith: {appName}で旅を始めましょう
activityHistory: アクティビティ履歴
sortCode: ソートコード
ticketClosedOpenNew: このチケットはクローズされています。新しいチケットを作成してください。
typeYourMessage: メッセージを入力...
newTicket: 新規チケット
statusRespondedCaps: 回答済み
statusClosedCaps: クローズ
statusPendingCaps: 保留中
statusOpenCaps: オープン
ticketSenderSupport: サポート
ticketSenderYou: あなた
createTicketToGetHelp: チケットを作成してサポートを受けましょう
noTicketsYet: チケットはまだありません
myTickets: マイチケット
supportTicketCreated: サポートチケットが作成されました
clickMeForHelp: ヘルプはこちらをクリック
pleaseWaitMinutesBeforeSending: 次のメッセージを送信するまで{minutes}分お待ちください
oneTicketPerDay: チケットは1日に1件しか作成できません。明日もう一度お試しください
supportRequestSubmitted: サポートリクエストを送信しました
subjectAtLeast5Characters: 件名は5文字以上で入力してください
fillAllRequiredFields: 必須項目をすべて入力してください
typicallyRespondWithin: 通常24-48時間以内に返信いたします
responseTime: 返信までの時間
submitTicket: チケットを送信
describeIssueInDetail: 問題やご質問を詳しくご記入ください...
ticketMessageLabel: メッセージ
enterSubject: 件名を入力
ticketSubjectLabel: 件名
noticeLabel: お知らせ
announcementsAndServiceUpdates: Kestruneからのお知らせとサービス更新情報
noNotices: お知らせはありません
newAnnouncementsAppearHere: 会社からの新しいお知らせはここに表示されます。
markAllAsRead: すべて既読にする
unreadLabel: 未読
moreUnreadInInbox: 受信箱に未読のお知らせがあと{count}件あります
unableToRefreshNotices: お知らせを更新できません。
appRunsOnSecurityProtocol: {appName} は、プライバシー保護と安全なネットワーク通信への理解を助ける、教育向けのネットワークセキュリティツールです。ネットワークプロトコル、暗号化、プライバシー技術に関する教育と研究を目的としています。すべての処理は、適用される法令に従い、お使いのデバイス上でローカルに実行されます。
privacyAndSupport: プライバシーとサポート
confirmAtLeast13: 私は13歳以上であることを確認します
termsOfUse: 利用規約
privacyPolicy: プライバシーポリシー
pleaseConfirmAtLeast13: 続行するには13歳以上であることを確認してください
pleaseAcceptTermsAndPrivacy: 利用規約とプライバシーポリシーに同意してください
statusPending: 保留中
multipleDeviceSupport: 複数デバイス対応
priorityCustomerSupport: 優先カスタマーサポート
"""

GLOSSARY["ko"] = "referral = 추천, commission = 커미션, bonus = 보너스 (rewards: 리워드), tier = 등급 (referral depth: 단계), ticket = 티켓, notice = 공지사항"
DRAFTS["ko"] = """
yourReferralCode: 내 추천 코드
referral: 추천
referralCodeLabel: 추천 코드:
useMyReferralCodeWebsite: 내 추천 코드 {code}을(를) 사용하세요: 공식 웹사이트 {websiteLink}에서 확인하세요
useMyReferralCodeDownload: 내 추천 코드 {code}을(를) 사용하세요: {shortLink}에서 바로 다운로드하거나 공식 웹사이트 {websiteLink}에서 확인하세요
shareVia: 공유 방법
getExtraDaysFree: {days}일 무료 추가 혜택 받기
yourReferralPoster: 내 추천 포스터
usingCodeForExtra: 코드 사용 시 추가
daysFree: 일 무료
failedToGenerateImage: 이미지를 생성하지 못했습니다
unableToCaptureQrCode: QR 코드를 캡처할 수 없습니다
permissionDeniedSaveImages: 이미지 저장 권한이 거부되었습니다
shareQrCodeOnSocialMedia: 이 QR 코드를 소셜 미디어, 명함 또는 마케팅 자료에 공유하세요
referrals: 추천 목록
directReferral: 직접 추천
tierDiamond: 다이아몬드
tierPlatinum: 플래티넘
tierGold: 골드
tierSilver: 실버
tierBronze: 브론즈
newThisMonth: 이번 달 신규
totalMembers: 전체 회원
members: 회원
upgradeTierToUnlockLevels: 등급을 올려 더 많은 추천 단계를 잠금 해제하세요
quinaryReferral: 5단계 추천
quaternaryReferral: 4단계 추천
tertiaryReferral: 3단계 추천
secondaryReferral: 2단계 추천
rewards: 리워드
earnings: 수익
firstPaymentBonus: 첫 결제 보너스
earningsHistory: 수익 내역
commissionEarned: 획득한 커미션
referralRewardReversed: 추천 리워드 취소됨
totalEarnings: 총 수익
promoCashback: 프로모션 캐시백
referralReward: 추천 리워드
failedToClaimBonus: 보너스를 받지 못했습니다. 다시 시도해 주세요.
claimed: 수령 완료
bonusClaimedSuccessfully: 보너스를 받았습니다!
getStartedFree: 무료로 시작하기
instantOnSignup: 가입 즉시 지급
signUpAndShareToClaim: 가입하고 공유하면 이 보너스를 받을 수 있습니다!
signUpNowToGetBonus: 지금 가입하고 이 보너스를 바로 받으세요!
claimNow: 지금 받기
shareBonus: 공유 보너스
referBonus: 추천 보너스
dailyBonus: 웰컴 보너스
noBonusesAvailable: 받을 수 있는 보너스가 없습니다
availableBonuses: 받을 수 있는 보너스
thanksForYourRating: 평가해 주셔서 감사합니다!
failedToSubmitRating: 평가를 제출하지 못했습니다. 다시 시도해 주세요.
referralCodeOptional: 추천 코드 (선택 사항)
startYourJourneyWith: {appName}와(과) 함께 여정을 시작하세요
activityHistory: 활동 내역
sortCode: 소트 코드
ticketClosedOpenNew: 이 티켓은 종료되었습니다. 새 티켓을 열어 주세요.
typeYourMessage: 메시지를 입력하세요...
newTicket: 새 티켓
statusRespondedCaps: 답변 완료
statusClosedCaps: 종료
statusPendingCaps: 대기 중
statusOpenCaps: 진행 중
ticketSenderSupport: 고객 지원
ticketSenderYou: 나
createTicketToGetHelp: 티켓을 만들어 도움을 받으세요
noTicketsYet: 아직 티켓이 없습니다
myTickets: 내 티켓
supportTicketCreated: 지원 티켓이 생성되었습니다
clickMeForHelp: 도움이 필요하면 클릭하세요
pleaseWaitMinutesBeforeSending: 다른 메시지를 보내려면 {minutes}분 기다려 주세요
oneTicketPerDay: 티켓은 하루에 하나만 만들 수 있습니다. 내일 다시 시도해 주세요
supportRequestSubmitted: 지원 요청이 성공적으로 제출되었습니다
subjectAtLeast5Characters: 제목은 5자 이상이어야 합니다
fillAllRequiredFields: 필수 항목을 모두 입력해 주세요
typicallyRespondWithin: 보통 24-48시간 이내에 답변드립니다
responseTime: 응답 시간
submitTicket: 티켓 제출
describeIssueInDetail: 문제나 질문을 자세히 설명해 주세요...
ticketMessageLabel: 메시지
enterSubject: 제목 입력
ticketSubjectLabel: 제목
noticeLabel: 공지사항
announcementsAndServiceUpdates: Kestrune의 공지 및 서비스 업데이트
noNotices: 공지사항이 없습니다
newAnnouncementsAppearHere: 회사의 새 공지사항이 여기에 표시됩니다.
markAllAsRead: 모두 읽음으로 표시
unreadLabel: 읽지 않음
moreUnreadInInbox: 받은편지함에 읽지 않은 공지가 {count}개 더 있습니다
unableToRefreshNotices: 공지사항을 새로고침할 수 없습니다.
appRunsOnSecurityProtocol: {appName} 앱은 사용자가 개인정보 보호와 안전한 네트워크 통신을 이해하도록 돕는 교육용 네트워크 보안 도구입니다. 네트워크 프로토콜, 암호화 및 개인정보 보호 기술에 관한 교육과 연구를 위해 제공됩니다. 모든 작업은 관련 법령에 따라 사용자의 기기에서 로컬로 실행됩니다.
privacyAndSupport: 개인정보 보호 및 지원
confirmAtLeast13: 본인은 만 13세 이상임을 확인합니다
termsOfUse: 이용약관
privacyPolicy: 개인정보 처리방침
pleaseConfirmAtLeast13: 계속하려면 만 13세 이상임을 확인해 주세요
pleaseAcceptTermsAndPrivacy: 이용약관 및 개인정보 처리방침에 동의해 주세요
statusPending: 대기 중
multipleDeviceSupport: 여러 기기 지원
priorityCustomerSupport: 우선 고객 지원
"""

GLOSSARY["ru"] = "referral = реферал (code: реферальный код; depth: линия), commission = комиссия, bonus = бонус, tier = уровень, ticket = обращение, notice = уведомление"
DRAFTS["ru"] = """
yourReferralCode: Ваш реферальный код
referral: Реферальная программа
referralCodeLabel: Реферальный код:
useMyReferralCodeWebsite: Используйте мой реферальный код {code}: посетите официальный сайт {websiteLink}
useMyReferralCodeDownload: Используйте мой реферальный код {code}: скачайте напрямую с {shortLink} или посетите официальный сайт {websiteLink}
shareVia: Поделиться через
getExtraDaysFree: Получите бесплатно дополнительные дни: {days}
yourReferralPoster: Ваш реферальный постер
usingCodeForExtra: С кодом дополнительно
daysFree: бесплатных дней
failedToGenerateImage: Не удалось создать изображение
unableToCaptureQrCode: Не удалось захватить QR-код
permissionDeniedSaveImages: Нет разрешения на сохранение изображений
shareQrCodeOnSocialMedia: Поделитесь этим QR-кодом в социальных сетях, на визитках или в рекламных материалах
referrals: Рефералы
directReferral: Прямой реферал
tierDiamond: Бриллиант
tierPlatinum: Платина
tierGold: Золото
tierSilver: Серебро
tierBronze: Бронза
newThisMonth: Новые в этом месяце
totalMembers: Всего участников
members: Участники
upgradeTierToUnlockLevels: Повысьте свой уровень, чтобы открыть больше реферальных линий
quinaryReferral: Реферал 5-й линии
quaternaryReferral: Реферал 4-й линии
tertiaryReferral: Реферал 3-й линии
secondaryReferral: Реферал 2-й линии
rewards: Награды
earnings: Доход
firstPaymentBonus: Бонус за первый платёж
earningsHistory: История доходов
commissionEarned: Полученная комиссия
referralRewardReversed: Реферальная награда отменена
totalEarnings: Общий доход
promoCashback: Промо-кешбэк
referralReward: Реферальная награда
failedToClaimBonus: Не удалось получить бонус. Попробуйте ещё раз.
claimed: Получено
bonusClaimedSuccessfully: Бонус успешно получен!
getStartedFree: Начать бесплатно
instantOnSignup: Сразу при регистрации
signUpAndShareToClaim: Зарегистрируйтесь и поделитесь, чтобы получить этот бонус!
signUpNowToGetBonus: Зарегистрируйтесь сейчас и сразу получите этот бонус!
claimNow: Получить
shareBonus: Бонус за репост
referBonus: Бонус за приглашение
dailyBonus: Приветственный бонус
noBonusesAvailable: Нет доступных бонусов
availableBonuses: Доступные бонусы
thanksForYourRating: Спасибо за вашу оценку!
failedToSubmitRating: Не удалось отправить оценку. Попробуйте ещё раз.
referralCodeOptional: Реферальный код (необязательно)
startYourJourneyWith: Начните своё путешествие с {appName}
activityHistory: История активности
sortCode: Код сортировки банка
ticketClosedOpenNew: Это обращение закрыто. Пожалуйста, создайте новое.
typeYourMessage: Введите сообщение...
newTicket: Новое обращение
statusRespondedCaps: ОТВЕЧЕНО
statusClosedCaps: ЗАКРЫТО
statusPendingCaps: В ОЖИДАНИИ
statusOpenCaps: ОТКРЫТО
ticketSenderSupport: Поддержка
ticketSenderYou: Вы
createTicketToGetHelp: Создайте обращение, чтобы получить помощь
noTicketsYet: Обращений пока нет
myTickets: Мои обращения
supportTicketCreated: Обращение в поддержку создано
clickMeForHelp: Нажмите, чтобы получить помощь
pleaseWaitMinutesBeforeSending: Подождите {minutes} мин. перед отправкой следующего сообщения
oneTicketPerDay: Можно создавать только одно обращение в день. Попробуйте снова завтра
supportRequestSubmitted: Ваш запрос в поддержку успешно отправлен
subjectAtLeast5Characters: Тема должна содержать не менее 5 символов
fillAllRequiredFields: Заполните все обязательные поля
typicallyRespondWithin: Обычно мы отвечаем в течение 24-48 часов
responseTime: Время ответа
submitTicket: Отправить обращение
describeIssueInDetail: Подробно опишите вашу проблему или вопрос...
ticketMessageLabel: Сообщение
enterSubject: Введите тему
ticketSubjectLabel: Тема
noticeLabel: Уведомления
announcementsAndServiceUpdates: Объявления и новости сервиса от Kestrune
noNotices: Нет уведомлений
newAnnouncementsAppearHere: Здесь будут появляться новые объявления компании.
markAllAsRead: Отметить все как прочитанные
unreadLabel: Не прочитано
moreUnreadInInbox: Ещё непрочитанные уведомления во входящих: {count}
unableToRefreshNotices: Не удалось обновить уведомления.
appRunsOnSecurityProtocol: {appName} является образовательным инструментом сетевой безопасности, который помогает пользователям понять защиту конфиденциальности и безопасную сетевую связь. Он предназначен для обучения и исследований в области сетевых протоколов, шифрования и технологий конфиденциальности. Все операции выполняются локально на вашем устройстве в соответствии с применимыми законами и нормативными актами.
privacyAndSupport: Конфиденциальность и поддержка
confirmAtLeast13: Я подтверждаю, что мне не менее 13 лет
termsOfUse: Условия использования
privacyPolicy: Политика конфиденциальности
pleaseConfirmAtLeast13: Подтвердите, что вам не менее 13 лет, чтобы продолжить
pleaseAcceptTermsAndPrivacy: Примите Условия использования и Политику конфиденциальности
statusPending: В ожидании
multipleDeviceSupport: Поддержка нескольких устройств
priorityCustomerSupport: Приоритетная поддержка клиентов
"""

GLOSSARY["ar"] = "referral = الإحالة, commission = العمولة, bonus = المكافأة (rewards: الجوائز), tier = الفئة (referral depth: المستوى), ticket = التذكرة, notice = الإشعار"
DRAFTS["ar"] = """
yourReferralCode: رمز الإحالة الخاص بك
referral: الإحالة
referralCodeLabel: رمز الإحالة:
useMyReferralCodeWebsite: استخدم رمز الإحالة الخاص بي {code}: تفضّل بزيارة الموقع الرسمي {websiteLink}
useMyReferralCodeDownload: استخدم رمز الإحالة الخاص بي {code}: نزّل التطبيق مباشرة من {shortLink} أو تفضّل بزيارة الموقع الرسمي {websiteLink}
shareVia: مشاركة عبر
getExtraDaysFree: احصل على أيام مجانية إضافية: {days}
yourReferralPoster: ملصق الإحالة الخاص بك
usingCodeForExtra: باستخدام الرمز تحصل على
daysFree: أيام مجانية إضافية
failedToGenerateImage: تعذّر إنشاء الصورة
unableToCaptureQrCode: تعذّر التقاط رمز QR
permissionDeniedSaveImages: تم رفض إذن حفظ الصور
shareQrCodeOnSocialMedia: شارك رمز QR هذا على وسائل التواصل الاجتماعي أو بطاقات العمل أو المواد التسويقية
referrals: الإحالات
directReferral: إحالة مباشرة
tierDiamond: الماسي
tierPlatinum: البلاتيني
tierGold: الذهبي
tierSilver: الفضي
tierBronze: البرونزي
newThisMonth: جديد هذا الشهر
totalMembers: إجمالي الأعضاء
members: الأعضاء
upgradeTierToUnlockLevels: قم بترقية فئتك لفتح مستويات إحالة إضافية
quinaryReferral: إحالة من المستوى الخامس
quaternaryReferral: إحالة من المستوى الرابع
tertiaryReferral: إحالة من المستوى الثالث
secondaryReferral: إحالة من المستوى الثاني
rewards: الجوائز
earnings: الأرباح
firstPaymentBonus: مكافأة الدفعة الأولى
earningsHistory: سجل الأرباح
commissionEarned: العمولة المكتسبة
referralRewardReversed: إلغاء جائزة الإحالة
totalEarnings: إجمالي الأرباح
promoCashback: استرداد نقدي ترويجي
referralReward: جائزة الإحالة
failedToClaimBonus: تعذّرت المطالبة بالمكافأة. يرجى المحاولة مرة أخرى.
claimed: تمت المطالبة
bonusClaimedSuccessfully: تمت المطالبة بالمكافأة بنجاح!
getStartedFree: ابدأ مجانًا
instantOnSignup: فورًا عند التسجيل
signUpAndShareToClaim: سجّل وشارك للمطالبة بهذه المكافأة!
signUpNowToGetBonus: سجّل الآن لتحصل على هذه المكافأة فورًا!
claimNow: اطلبها الآن
shareBonus: مكافأة المشاركة
referBonus: مكافأة الإحالة
dailyBonus: مكافأة الترحيب
noBonusesAvailable: لا توجد مكافآت متاحة
availableBonuses: المكافآت المتاحة
thanksForYourRating: شكرًا على تقييمك!
failedToSubmitRating: تعذّر إرسال التقييم. يرجى المحاولة مرة أخرى.
referralCodeOptional: رمز الإحالة (اختياري)
startYourJourneyWith: ابدأ رحلتك مع {appName}
activityHistory: سجل النشاط
sortCode: رمز الفرز البنكي
ticketClosedOpenNew: هذه التذكرة مغلقة. يرجى فتح تذكرة جديدة.
typeYourMessage: اكتب رسالتك...
newTicket: تذكرة جديدة
statusRespondedCaps: تم الرد
statusClosedCaps: مغلقة
statusPendingCaps: قيد الانتظار
statusOpenCaps: مفتوحة
ticketSenderSupport: الدعم
ticketSenderYou: أنت
createTicketToGetHelp: أنشئ تذكرة للحصول على المساعدة
noTicketsYet: لا توجد تذاكر بعد
myTickets: تذاكري
supportTicketCreated: تم إنشاء تذكرة الدعم
clickMeForHelp: انقر هنا للحصول على المساعدة
pleaseWaitMinutesBeforeSending: يرجى الانتظار {minutes} دقيقة قبل إرسال رسالة أخرى
oneTicketPerDay: يمكنك إنشاء تذكرة واحدة فقط في اليوم. يرجى المحاولة مرة أخرى غدًا
supportRequestSubmitted: تم إرسال طلب الدعم بنجاح
subjectAtLeast5Characters: يجب أن يتكون الموضوع من 5 أحرف على الأقل
fillAllRequiredFields: يرجى ملء جميع الحقول المطلوبة
typicallyRespondWithin: نرد عادةً خلال 24-48 ساعة
responseTime: وقت الاستجابة
submitTicket: إرسال التذكرة
describeIssueInDetail: صف مشكلتك أو سؤالك بالتفصيل...
ticketMessageLabel: الرسالة
enterSubject: أدخل الموضوع
ticketSubjectLabel: الموضوع
noticeLabel: الإشعارات
announcementsAndServiceUpdates: إعلانات وتحديثات الخدمة من Kestrune
noNotices: لا توجد إشعارات
newAnnouncementsAppearHere: ستظهر إعلانات الشركة الجديدة هنا.
markAllAsRead: تحديد الكل كمقروء
unreadLabel: غير مقروء
moreUnreadInInbox: إشعارات أخرى غير مقروءة في صندوق الوارد: {count}
unableToRefreshNotices: تعذّر تحديث الإشعارات.
appRunsOnSecurityProtocol: {appName} أداة تعليمية لأمن الشبكات تساعد المستخدمين على فهم حماية الخصوصية والاتصال الآمن عبر الشبكة. وهي مخصصة للتعليم والبحث في بروتوكولات الشبكات والتشفير وتقنيات الخصوصية. تعمل جميع العمليات محليًا على جهازك وفقًا للقوانين واللوائح المعمول بها.
privacyAndSupport: الخصوصية والدعم
confirmAtLeast13: أؤكد أن عمري 13 عامًا على الأقل
termsOfUse: شروط الاستخدام
privacyPolicy: سياسة الخصوصية
pleaseConfirmAtLeast13: يرجى تأكيد أن عمرك 13 عامًا على الأقل للمتابعة
pleaseAcceptTermsAndPrivacy: يرجى قبول شروط الاستخدام وسياسة الخصوصية
statusPending: قيد الانتظار
multipleDeviceSupport: دعم أجهزة متعددة
priorityCustomerSupport: دعم العملاء ذو الأولوية
"""

GLOSSARY["fa"] = "referral = معرفی (code: کد معرف), commission = کمیسیون, bonus = پاداش (rewards: جوایز), tier = رده (referral depth: سطح), ticket = تیکت, notice = اطلاعیه"
DRAFTS["fa"] = """
yourReferralCode: کد معرف شما
referral: معرفی
referralCodeLabel: کد معرف:
useMyReferralCodeWebsite: از کد معرف من {code} استفاده کنید: وب‌سایت رسمی {websiteLink} را ببینید
useMyReferralCodeDownload: از کد معرف من {code} استفاده کنید: مستقیماً از {shortLink} دانلود کنید یا وب‌سایت رسمی {websiteLink} را ببینید
shareVia: اشتراک‌گذاری از طریق
getExtraDaysFree: {days} روز رایگان اضافه دریافت کنید
yourReferralPoster: پوستر معرفی شما
usingCodeForExtra: با استفاده از کد، اضافه
daysFree: روز رایگان
failedToGenerateImage: ساخت تصویر ناموفق بود
unableToCaptureQrCode: گرفتن کد QR ممکن نیست
permissionDeniedSaveImages: اجازهٔ ذخیرهٔ تصاویر داده نشد
shareQrCodeOnSocialMedia: این کد QR را در شبکه‌های اجتماعی، کارت‌های ویزیت یا مطالب بازاریابی به اشتراک بگذارید
referrals: معرفی‌شدگان
directReferral: معرفی مستقیم
tierDiamond: الماس
tierPlatinum: پلاتین
tierGold: طلا
tierSilver: نقره
tierBronze: برنز
newThisMonth: جدید در این ماه
totalMembers: مجموع اعضا
members: اعضا
upgradeTierToUnlockLevels: ردهٔ خود را ارتقا دهید تا سطوح معرفی بیشتری باز شود
quinaryReferral: معرفی سطح پنجم
quaternaryReferral: معرفی سطح چهارم
tertiaryReferral: معرفی سطح سوم
secondaryReferral: معرفی سطح دوم
rewards: جوایز
earnings: درآمد
firstPaymentBonus: پاداش اولین پرداخت
earningsHistory: تاریخچهٔ درآمد
commissionEarned: کمیسیون دریافتی
referralRewardReversed: جایزهٔ معرفی برگشت خورد
totalEarnings: کل درآمد
promoCashback: بازگشت وجه تبلیغاتی
referralReward: جایزهٔ معرفی
failedToClaimBonus: دریافت پاداش ناموفق بود. لطفاً دوباره تلاش کنید.
claimed: دریافت شد
bonusClaimedSuccessfully: پاداش با موفقیت دریافت شد!
getStartedFree: رایگان شروع کنید
instantOnSignup: فوری هنگام ثبت‌نام
signUpAndShareToClaim: ثبت‌نام کنید و به اشتراک بگذارید تا این پاداش را دریافت کنید!
signUpNowToGetBonus: همین حالا ثبت‌نام کنید تا این پاداش را فوراً دریافت کنید!
claimNow: همین حالا دریافت کنید
shareBonus: پاداش اشتراک‌گذاری
referBonus: پاداش معرفی
dailyBonus: پاداش خوش‌آمدگویی
noBonusesAvailable: پاداشی در دسترس نیست
availableBonuses: پاداش‌های در دسترس
thanksForYourRating: از امتیاز شما سپاسگزاریم!
failedToSubmitRating: ثبت امتیاز ناموفق بود. لطفاً دوباره تلاش کنید.
referralCodeOptional: کد معرف (اختیاری)
startYourJourneyWith: سفر خود را با {appName} آغاز کنید
activityHistory: تاریخچهٔ فعالیت
sortCode: کد شعبهٔ بانک
ticketClosedOpenNew: این تیکت بسته شده است. لطفاً تیکت جدیدی باز کنید.
typeYourMessage: پیام خود را بنویسید...
newTicket: تیکت جدید
statusRespondedCaps: پاسخ داده شد
statusClosedCaps: بسته
statusPendingCaps: در انتظار
statusOpenCaps: باز
ticketSenderSupport: پشتیبانی
ticketSenderYou: شما
createTicketToGetHelp: برای دریافت کمک یک تیکت ایجاد کنید
noTicketsYet: هنوز تیکتی وجود ندارد
myTickets: تیکت‌های من
supportTicketCreated: تیکت پشتیبانی ایجاد شد
clickMeForHelp: برای راهنمایی روی من کلیک کنید
pleaseWaitMinutesBeforeSending: لطفاً پیش از ارسال پیام دیگر {minutes} دقیقه صبر کنید
oneTicketPerDay: شما فقط می‌توانید روزی یک تیکت ایجاد کنید. لطفاً فردا دوباره تلاش کنید
supportRequestSubmitted: درخواست پشتیبانی شما با موفقیت ارسال شد
subjectAtLeast5Characters: موضوع باید دست‌کم 5 نویسه باشد
fillAllRequiredFields: لطفاً همهٔ فیلدهای الزامی را پر کنید
typicallyRespondWithin: ما معمولاً ظرف 24-48 ساعت پاسخ می‌دهیم
responseTime: زمان پاسخ‌گویی
submitTicket: ارسال تیکت
describeIssueInDetail: مشکل یا پرسش خود را با جزئیات شرح دهید...
ticketMessageLabel: پیام
enterSubject: موضوع را وارد کنید
ticketSubjectLabel: موضوع
noticeLabel: اطلاعیه‌ها
announcementsAndServiceUpdates: اطلاعیه‌ها و به‌روزرسانی‌های خدمات از Kestrune
noNotices: اطلاعیه‌ای وجود ندارد
newAnnouncementsAppearHere: اطلاعیه‌های جدید شرکت اینجا نمایش داده می‌شوند.
markAllAsRead: علامت‌گذاری همه به‌عنوان خوانده‌شده
unreadLabel: خوانده‌نشده
moreUnreadInInbox: اطلاعیه‌های خوانده‌نشدهٔ دیگر در صندوق ورودی: {count}
unableToRefreshNotices: به‌روزرسانی اطلاعیه‌ها ممکن نیست.
appRunsOnSecurityProtocol: {appName} ابزاری آموزشی در زمینهٔ امنیت شبکه است که به کاربران کمک می‌کند حفاظت از حریم خصوصی و ارتباطات امن شبکه را درک کنند. این ابزار برای آموزش و پژوهش دربارهٔ پروتکل‌های شبکه، رمزنگاری و فناوری‌های حریم خصوصی است. همهٔ عملیات به‌صورت محلی روی دستگاه شما و مطابق با قوانین و مقررات مربوط اجرا می‌شود.
privacyAndSupport: حریم خصوصی و پشتیبانی
confirmAtLeast13: تأیید می‌کنم که دست‌کم ۱۳ سال سن دارم
termsOfUse: شرایط استفاده
privacyPolicy: سیاست حفظ حریم خصوصی
pleaseConfirmAtLeast13: برای ادامه، لطفاً تأیید کنید که دست‌کم ۱۳ سال سن دارید
pleaseAcceptTermsAndPrivacy: لطفاً شرایط استفاده و سیاست حفظ حریم خصوصی را بپذیرید
statusPending: در انتظار بررسی
multipleDeviceSupport: پشتیبانی از چند دستگاه
priorityCustomerSupport: پشتیبانی مشتری با اولویت
"""

GLOSSARY["ur"] = "referral = ریفرل, commission = کمیشن, bonus = بونس (rewards: انعامات), tier = درجہ (referral depth: سطح), ticket = ٹکٹ, notice = اطلاع"
DRAFTS["ur"] = """
yourReferralCode: آپ کا ریفرل کوڈ
referral: ریفرل
referralCodeLabel: ریفرل کوڈ:
useMyReferralCodeWebsite: میرا ریفرل کوڈ {code} استعمال کریں: آفیشل ویب سائٹ {websiteLink} دیکھیں
useMyReferralCodeDownload: میرا ریفرل کوڈ {code} استعمال کریں: {shortLink} سے براہ راست ڈاؤن لوڈ کریں یا آفیشل ویب سائٹ {websiteLink} دیکھیں
shareVia: اس کے ذریعے شیئر کریں
getExtraDaysFree: اضافی {days} دن مفت حاصل کریں
yourReferralPoster: آپ کا ریفرل پوسٹر
usingCodeForExtra: کوڈ استعمال کرنے پر اضافی
daysFree: دن مفت
failedToGenerateImage: تصویر بنانے میں ناکامی
unableToCaptureQrCode: QR کوڈ حاصل نہیں کیا جا سکا
permissionDeniedSaveImages: تصاویر محفوظ کرنے کی اجازت نہیں ملی
shareQrCodeOnSocialMedia: یہ QR کوڈ سوشل میڈیا، بزنس کارڈز یا مارکیٹنگ مواد پر شیئر کریں
referrals: ریفرلز
directReferral: براہ راست ریفرل
tierDiamond: ہیرا
tierPlatinum: پلاٹینم
tierGold: سونا
tierSilver: چاندی
tierBronze: کانسی
newThisMonth: اس مہینے نئے
totalMembers: کل اراکین
members: اراکین
upgradeTierToUnlockLevels: مزید ریفرل سطحیں کھولنے کے لیے اپنا درجہ بڑھائیں
quinaryReferral: پانچویں سطح کا ریفرل
quaternaryReferral: چوتھی سطح کا ریفرل
tertiaryReferral: تیسری سطح کا ریفرل
secondaryReferral: دوسری سطح کا ریفرل
rewards: انعامات
earnings: آمدنی
firstPaymentBonus: پہلی ادائیگی کا بونس
earningsHistory: آمدنی کی تاریخ
commissionEarned: حاصل شدہ کمیشن
referralRewardReversed: ریفرل انعام واپس لے لیا گیا
totalEarnings: کل آمدنی
promoCashback: پرومو کیش بیک
referralReward: ریفرل انعام
failedToClaimBonus: بونس حاصل نہیں ہو سکا۔ براہ کرم دوبارہ کوشش کریں۔
claimed: حاصل کر لیا
bonusClaimedSuccessfully: بونس کامیابی سے حاصل ہو گیا!
getStartedFree: مفت شروع کریں
instantOnSignup: سائن اپ پر فوری
signUpAndShareToClaim: یہ بونس حاصل کرنے کے لیے سائن اپ کریں اور شیئر کریں!
signUpNowToGetBonus: یہ بونس فوری حاصل کرنے کے لیے ابھی سائن اپ کریں!
claimNow: ابھی حاصل کریں
shareBonus: شیئر بونس
referBonus: ریفر بونس
dailyBonus: خوش آمدید بونس
noBonusesAvailable: کوئی بونس دستیاب نہیں
availableBonuses: دستیاب بونس
thanksForYourRating: آپ کی ریٹنگ کا شکریہ!
failedToSubmitRating: ریٹنگ جمع نہیں ہو سکی۔ براہ کرم دوبارہ کوشش کریں۔
referralCodeOptional: ریفرل کوڈ (اختیاری)
startYourJourneyWith: {appName} کے ساتھ اپنا سفر شروع کریں
activityHistory: سرگرمی کی تاریخ
sortCode: سارٹ کوڈ
ticketClosedOpenNew: یہ ٹکٹ بند ہو چکا ہے۔ براہ کرم نیا ٹکٹ کھولیں۔
typeYourMessage: اپنا پیغام لکھیں...
newTicket: نیا ٹکٹ
statusRespondedCaps: جواب دیا گیا
statusClosedCaps: بند
statusPendingCaps: زیر التوا
statusOpenCaps: کھلا
ticketSenderSupport: سپورٹ
ticketSenderYou: آپ
createTicketToGetHelp: مدد حاصل کرنے کے لیے ٹکٹ بنائیں
noTicketsYet: ابھی تک کوئی ٹکٹ نہیں
myTickets: میرے ٹکٹ
supportTicketCreated: سپورٹ ٹکٹ بنا دیا گیا ہے
clickMeForHelp: مدد کے لیے مجھ پر کلک کریں
pleaseWaitMinutesBeforeSending: براہ کرم دوسرا پیغام بھیجنے سے پہلے {minutes} منٹ انتظار کریں
oneTicketPerDay: آپ روزانہ صرف ایک ٹکٹ بنا سکتے ہیں۔ براہ کرم کل دوبارہ کوشش کریں
supportRequestSubmitted: آپ کی سپورٹ کی درخواست کامیابی سے جمع ہو گئی ہے
subjectAtLeast5Characters: موضوع کم از کم 5 حروف کا ہونا چاہیے
fillAllRequiredFields: براہ کرم تمام لازمی خانے پُر کریں
typicallyRespondWithin: ہم عام طور پر 24-48 گھنٹوں میں جواب دیتے ہیں
responseTime: جواب کا وقت
submitTicket: ٹکٹ جمع کریں
describeIssueInDetail: اپنے مسئلے یا سوال کی تفصیل بیان کریں...
ticketMessageLabel: پیغام
enterSubject: موضوع درج کریں
ticketSubjectLabel: موضوع
noticeLabel: اطلاعات
announcementsAndServiceUpdates: Kestrune کی جانب سے اعلانات اور سروس اپ ڈیٹس
noNotices: کوئی اطلاع نہیں
newAnnouncementsAppearHere: کمپنی کے نئے اعلانات یہاں ظاہر ہوں گے۔
markAllAsRead: سب کو پڑھا ہوا نشان زد کریں
unreadLabel: نہ پڑھا ہوا
moreUnreadInInbox: آپ کے ان باکس میں مزید نہ پڑھی گئی اطلاعات: {count}
unableToRefreshNotices: اطلاعات تازہ نہیں ہو سکیں۔
appRunsOnSecurityProtocol: {appName} نیٹ ورک سیکیورٹی کا ایک تعلیمی ٹول ہے جو صارفین کو رازداری کے تحفظ اور محفوظ نیٹ ورک مواصلات کو سمجھنے میں مدد دیتا ہے۔ یہ نیٹ ورک پروٹوکولز، خفیہ کاری اور رازداری کی ٹیکنالوجیز پر تعلیم اور تحقیق کے لیے ہے۔ تمام کارروائیاں قابل اطلاق قوانین اور ضوابط کے مطابق آپ کے آلے پر مقامی طور پر چلتی ہیں۔
privacyAndSupport: رازداری اور سپورٹ
confirmAtLeast13: میں تصدیق کرتا/کرتی ہوں کہ میری عمر کم از کم 13 سال ہے
termsOfUse: استعمال کی شرائط
privacyPolicy: رازداری کی پالیسی
pleaseConfirmAtLeast13: جاری رکھنے کے لیے براہ کرم تصدیق کریں کہ آپ کی عمر کم از کم 13 سال ہے
pleaseAcceptTermsAndPrivacy: براہ کرم استعمال کی شرائط اور رازداری کی پالیسی قبول کریں
statusPending: زیر التوا
multipleDeviceSupport: متعدد آلات کی سپورٹ
priorityCustomerSupport: ترجیحی کسٹمر سپورٹ
"""

GLOSSARY["hi"] = "referral = रेफ़रल, commission = कमीशन, bonus = बोनस (rewards: इनाम), tier = श्रेणी (referral depth: स्तर), ticket = टिकट, notice = सूचना"
DRAFTS["hi"] = """
yourReferralCode: आपका रेफ़रल कोड
referral: रेफ़रल
referralCodeLabel: रेफ़रल कोड:
useMyReferralCodeWebsite: मेरा रेफ़रल कोड {code} इस्तेमाल करें: आधिकारिक वेबसाइट {websiteLink} देखें
useMyReferralCodeDownload: मेरा रेफ़रल कोड {code} इस्तेमाल करें: {shortLink} से सीधे डाउनलोड करें या आधिकारिक वेबसाइट {websiteLink} देखें
shareVia: इसके ज़रिए शेयर करें
getExtraDaysFree: {days} अतिरिक्त दिन मुफ़्त पाएँ
yourReferralPoster: आपका रेफ़रल पोस्टर
usingCodeForExtra: कोड इस्तेमाल करने पर अतिरिक्त
daysFree: दिन मुफ़्त
failedToGenerateImage: इमेज बनाने में विफल
unableToCaptureQrCode: QR कोड कैप्चर नहीं किया जा सका
permissionDeniedSaveImages: इमेज सहेजने की अनुमति नहीं मिली
shareQrCodeOnSocialMedia: इस QR कोड को सोशल मीडिया, बिज़नेस कार्ड या मार्केटिंग सामग्री पर शेयर करें
referrals: रेफ़रल सूची
directReferral: सीधा रेफ़रल
tierDiamond: डायमंड
tierPlatinum: प्लैटिनम
tierGold: गोल्ड
tierSilver: सिल्वर
tierBronze: ब्रॉन्ज़
newThisMonth: इस महीने नए
totalMembers: कुल सदस्य
members: सदस्य
upgradeTierToUnlockLevels: और रेफ़रल स्तर अनलॉक करने के लिए अपनी श्रेणी अपग्रेड करें
quinaryReferral: पाँचवें स्तर का रेफ़रल
quaternaryReferral: चौथे स्तर का रेफ़रल
tertiaryReferral: तीसरे स्तर का रेफ़रल
secondaryReferral: दूसरे स्तर का रेफ़रल
rewards: इनाम
earnings: कमाई
firstPaymentBonus: पहले भुगतान पर बोनस
earningsHistory: कमाई का इतिहास
commissionEarned: अर्जित कमीशन
referralRewardReversed: रेफ़रल इनाम वापस लिया गया
totalEarnings: कुल कमाई
promoCashback: प्रोमो कैशबैक
referralReward: रेफ़रल इनाम
failedToClaimBonus: बोनस क्लेम नहीं हो सका। कृपया फिर से कोशिश करें।
claimed: क्लेम किया गया
bonusClaimedSuccessfully: बोनस सफलतापूर्वक क्लेम किया गया!
getStartedFree: मुफ़्त में शुरू करें
instantOnSignup: साइन अप पर तुरंत
signUpAndShareToClaim: यह बोनस क्लेम करने के लिए साइन अप करें और शेयर करें!
signUpNowToGetBonus: यह बोनस तुरंत पाने के लिए अभी साइन अप करें!
claimNow: अभी क्लेम करें
shareBonus: शेयर बोनस
referBonus: रेफ़र बोनस
dailyBonus: स्वागत बोनस
noBonusesAvailable: कोई बोनस उपलब्ध नहीं
availableBonuses: उपलब्ध बोनस
thanksForYourRating: आपकी रेटिंग के लिए धन्यवाद!
failedToSubmitRating: रेटिंग सबमिट नहीं हो सकी। कृपया फिर से कोशिश करें।
referralCodeOptional: रेफ़रल कोड (वैकल्पिक)
startYourJourneyWith: {appName} के साथ अपनी यात्रा शुरू करें
activityHistory: गतिविधि इतिहास
sortCode: सॉर्ट कोड
ticketClosedOpenNew: यह टिकट बंद हो गया है। कृपया नया टिकट खोलें।
typeYourMessage: अपना संदेश लिखें...
newTicket: नया टिकट
statusRespondedCaps: जवाब दिया गया
statusClosedCaps: बंद
statusPendingCaps: लंबित
statusOpenCaps: खुला
ticketSenderSupport: सहायता
ticketSenderYou: आप
createTicketToGetHelp: सहायता पाने के लिए टिकट बनाएँ
noTicketsYet: अभी तक कोई टिकट नहीं
myTickets: मेरे टिकट
supportTicketCreated: सहायता टिकट बना दिया गया है
clickMeForHelp: सहायता के लिए मुझ पर क्लिक करें
pleaseWaitMinutesBeforeSending: कृपया दूसरा संदेश भेजने से पहले {minutes} मिनट प्रतीक्षा करें
oneTicketPerDay: आप प्रतिदिन केवल एक टिकट बना सकते हैं। कृपया कल फिर से कोशिश करें
supportRequestSubmitted: आपका सहायता अनुरोध सफलतापूर्वक सबमिट हो गया है
subjectAtLeast5Characters: विषय कम से कम 5 अक्षरों का होना चाहिए
fillAllRequiredFields: कृपया सभी आवश्यक फ़ील्ड भरें
typicallyRespondWithin: हम आमतौर पर 24-48 घंटों में जवाब देते हैं
responseTime: जवाब देने का समय
submitTicket: टिकट सबमिट करें
describeIssueInDetail: अपनी समस्या या प्रश्न का विस्तार से वर्णन करें...
ticketMessageLabel: संदेश
enterSubject: विषय दर्ज करें
ticketSubjectLabel: विषय
noticeLabel: सूचनाएँ
announcementsAndServiceUpdates: Kestrune की ओर से घोषणाएँ और सेवा अपडेट
noNotices: कोई सूचना नहीं
newAnnouncementsAppearHere: कंपनी की नई घोषणाएँ यहाँ दिखाई देंगी।
markAllAsRead: सभी को पढ़ा हुआ चिह्नित करें
unreadLabel: अपठित
moreUnreadInInbox: आपके इनबॉक्स में और अपठित सूचनाएँ: {count}
unableToRefreshNotices: सूचनाएँ रीफ़्रेश नहीं हो सकीं।
appRunsOnSecurityProtocol: {appName} नेटवर्क सुरक्षा का एक शैक्षिक टूल है जो उपयोगकर्ताओं को निजता सुरक्षा और सुरक्षित नेटवर्क संचार को समझने में मदद करता है। यह नेटवर्क प्रोटोकॉल, एन्क्रिप्शन और निजता तकनीकों पर शिक्षा और शोध के लिए है। सभी कार्य लागू कानूनों और नियमों के अनुसार आपके डिवाइस पर स्थानीय रूप से चलते हैं।
privacyAndSupport: निजता और सहायता
confirmAtLeast13: मैं पुष्टि करता/करती हूँ कि मेरी आयु कम से कम 13 वर्ष है
termsOfUse: उपयोग की शर्तें
privacyPolicy: निजता नीति
pleaseConfirmAtLeast13: जारी रखने के लिए कृपया पुष्टि करें कि आपकी आयु कम से कम 13 वर्ष है
pleaseAcceptTermsAndPrivacy: कृपया उपयोग की शर्तें और निजता नीति स्वीकार करें
statusPending: लंबित
multipleDeviceSupport: कई डिवाइस का सपोर्ट
priorityCustomerSupport: प्राथमिकता ग्राहक सहायता
"""

GLOSSARY["bn"] = "referral = রেফারেল, commission = কমিশন, bonus = বোনাস (rewards: পুরস্কার), tier = শ্রেণি (referral depth: ধাপ), ticket = টিকিট, notice = বিজ্ঞপ্তি"
DRAFTS["bn"] = """
yourReferralCode: আপনার রেফারেল কোড
referral: রেফারেল
referralCodeLabel: রেফারেল কোড:
useMyReferralCodeWebsite: আমার রেফারেল কোড {code} ব্যবহার করুন: অফিসিয়াল ওয়েবসাইট {websiteLink} দেখুন
useMyReferralCodeDownload: আমার রেফারেল কোড {code} ব্যবহার করুন: সরাসরি {shortLink} থেকে ডাউনলোড করুন অথবা অফিসিয়াল ওয়েবসাইট {websiteLink} দেখুন
shareVia: এর মাধ্যমে শেয়ার করুন
getExtraDaysFree: অতিরিক্ত {days} দিন বিনামূল্যে পান
yourReferralPoster: আপনার রেফারেল পোস্টার
usingCodeForExtra: কোড ব্যবহারে অতিরিক্ত
daysFree: দিন বিনামূল্যে
failedToGenerateImage: ছবি তৈরি করা যায়নি
unableToCaptureQrCode: QR কোড ক্যাপচার করা যাচ্ছে না
permissionDeniedSaveImages: ছবি সংরক্ষণের অনুমতি দেওয়া হয়নি
shareQrCodeOnSocialMedia: এই QR কোডটি সোশ্যাল মিডিয়া, বিজনেস কার্ড বা বিপণন সামগ্রীতে শেয়ার করুন
referrals: রেফারেল তালিকা
directReferral: সরাসরি রেফারেল
tierDiamond: ডায়মন্ড
tierPlatinum: প্লাটিনাম
tierGold: গোল্ড
tierSilver: সিলভার
tierBronze: ব্রোঞ্জ
newThisMonth: এই মাসে নতুন
totalMembers: মোট সদস্য
members: সদস্য
upgradeTierToUnlockLevels: আরও রেফারেল ধাপ আনলক করতে আপনার শ্রেণি আপগ্রেড করুন
quinaryReferral: পঞ্চম ধাপের রেফারেল
quaternaryReferral: চতুর্থ ধাপের রেফারেল
tertiaryReferral: তৃতীয় ধাপের রেফারেল
secondaryReferral: দ্বিতীয় ধাপের রেফারেল
rewards: পুরস্কার
earnings: আয়
firstPaymentBonus: প্রথম পেমেন্ট বোনাস
earningsHistory: আয়ের ইতিহাস
commissionEarned: অর্জিত কমিশন
referralRewardReversed: রেফারেল পুরস্কার ফেরত নেওয়া হয়েছে
totalEarnings: মোট আয়
promoCashback: প্রোমো ক্যাশব্যাক
referralReward: রেফারেল পুরস্কার
failedToClaimBonus: বোনাস দাবি করা যায়নি। অনুগ্রহ করে আবার চেষ্টা করুন।
claimed: দাবি করা হয়েছে
bonusClaimedSuccessfully: বোনাস সফলভাবে দাবি করা হয়েছে!
getStartedFree: বিনামূল্যে শুরু করুন
instantOnSignup: সাইন আপ করলেই তাৎক্ষণিক
signUpAndShareToClaim: এই বোনাস দাবি করতে সাইন আপ করুন ও শেয়ার করুন!
signUpNowToGetBonus: এই বোনাস তাৎক্ষণিকভাবে পেতে এখনই সাইন আপ করুন!
claimNow: এখনই দাবি করুন
shareBonus: শেয়ার বোনাস
referBonus: রেফার বোনাস
dailyBonus: স্বাগত বোনাস
noBonusesAvailable: কোনো বোনাস উপলব্ধ নেই
availableBonuses: উপলব্ধ বোনাস
thanksForYourRating: আপনার রেটিংয়ের জন্য ধন্যবাদ!
failedToSubmitRating: রেটিং জমা দেওয়া যায়নি। অনুগ্রহ করে আবার চেষ্টা করুন।
referralCodeOptional: রেফারেল কোড (ঐচ্ছিক)
startYourJourneyWith: {appName}-এর সাথে আপনার যাত্রা শুরু করুন
activityHistory: কার্যকলাপের ইতিহাস
sortCode: সর্ট কোড
ticketClosedOpenNew: এই টিকিটটি বন্ধ। অনুগ্রহ করে একটি নতুন টিকিট খুলুন।
typeYourMessage: আপনার বার্তা লিখুন...
newTicket: নতুন টিকিট
statusRespondedCaps: উত্তর দেওয়া হয়েছে
statusClosedCaps: বন্ধ
statusPendingCaps: অপেক্ষমাণ
statusOpenCaps: খোলা
ticketSenderSupport: সহায়তা
ticketSenderYou: আপনি
createTicketToGetHelp: সাহায্য পেতে একটি টিকিট তৈরি করুন
noTicketsYet: এখনও কোনো টিকিট নেই
myTickets: আমার টিকিট
supportTicketCreated: সহায়তা টিকিট তৈরি হয়েছে
clickMeForHelp: সাহায্যের জন্য আমাকে ক্লিক করুন
pleaseWaitMinutesBeforeSending: আরেকটি বার্তা পাঠানোর আগে অনুগ্রহ করে {minutes} মিনিট অপেক্ষা করুন
oneTicketPerDay: আপনি দিনে মাত্র একটি টিকিট তৈরি করতে পারবেন। অনুগ্রহ করে আগামীকাল আবার চেষ্টা করুন
supportRequestSubmitted: আপনার সহায়তা অনুরোধ সফলভাবে জমা দেওয়া হয়েছে
subjectAtLeast5Characters: বিষয় কমপক্ষে 5 অক্ষরের হতে হবে
fillAllRequiredFields: অনুগ্রহ করে সব প্রয়োজনীয় ঘর পূরণ করুন
typicallyRespondWithin: আমরা সাধারণত 24-48 ঘণ্টার মধ্যে উত্তর দিই
responseTime: উত্তরের সময়
submitTicket: টিকিট জমা দিন
describeIssueInDetail: আপনার সমস্যা বা প্রশ্ন বিস্তারিতভাবে লিখুন...
ticketMessageLabel: বার্তা
enterSubject: বিষয় লিখুন
ticketSubjectLabel: বিষয়
noticeLabel: বিজ্ঞপ্তি
announcementsAndServiceUpdates: Kestrune-এর ঘোষণা ও পরিষেবা আপডেট
noNotices: কোনো বিজ্ঞপ্তি নেই
newAnnouncementsAppearHere: কোম্পানির নতুন ঘোষণা এখানে দেখা যাবে।
markAllAsRead: সবগুলো পঠিত হিসেবে চিহ্নিত করুন
unreadLabel: অপঠিত
moreUnreadInInbox: আপনার ইনবক্সে আরও {count}টি অপঠিত বিজ্ঞপ্তি আছে
unableToRefreshNotices: বিজ্ঞপ্তি রিফ্রেশ করা যাচ্ছে না।
appRunsOnSecurityProtocol: {appName} একটি শিক্ষামূলক নেটওয়ার্ক নিরাপত্তা টুল, যা ব্যবহারকারীদের গোপনীয়তা সুরক্ষা ও নিরাপদ নেটওয়ার্ক যোগাযোগ বুঝতে সাহায্য করে। এটি নেটওয়ার্ক প্রোটোকল, এনক্রিপশন ও গোপনীয়তা প্রযুক্তি বিষয়ে শিক্ষা ও গবেষণার জন্য। সব কার্যক্রম প্রযোজ্য আইন ও বিধি মেনে আপনার ডিভাইসে স্থানীয়ভাবে চলে।
privacyAndSupport: গোপনীয়তা ও সহায়তা
confirmAtLeast13: আমি নিশ্চিত করছি যে আমার বয়স কমপক্ষে ১৩ বছর
termsOfUse: ব্যবহারের শর্তাবলি
privacyPolicy: গোপনীয়তা নীতি
pleaseConfirmAtLeast13: চালিয়ে যেতে অনুগ্রহ করে নিশ্চিত করুন যে আপনার বয়স কমপক্ষে ১৩ বছর
pleaseAcceptTermsAndPrivacy: অনুগ্রহ করে ব্যবহারের শর্তাবলি ও গোপনীয়তা নীতি গ্রহণ করুন
statusPending: অপেক্ষমাণ
multipleDeviceSupport: একাধিক ডিভাইস সমর্থন
priorityCustomerSupport: অগ্রাধিকার গ্রাহক সহায়তা
"""

GLOSSARY["ta"] = "referral = பரிந்துரை, commission = கமிஷன், bonus = போனஸ் (rewards: வெகுமதி), tier = நிலை (referral depth: படி), ticket = டிக்கெட், notice = அறிவிப்பு"
DRAFTS["ta"] = """
yourReferralCode: உங்கள் பரிந்துரைக் குறியீடு
referral: பரிந்துரை
referralCodeLabel: பரிந்துரைக் குறியீடு:
useMyReferralCodeWebsite: எனது பரிந்துரைக் குறியீடு {code} ஐப் பயன்படுத்துங்கள்: அதிகாரப்பூர்வ இணையதளம் {websiteLink} ஐப் பாருங்கள்
useMyReferralCodeDownload: எனது பரிந்துரைக் குறியீடு {code} ஐப் பயன்படுத்துங்கள்: {shortLink} இலிருந்து நேரடியாகப் பதிவிறக்குங்கள் அல்லது அதிகாரப்பூர்வ இணையதளம் {websiteLink} ஐப் பாருங்கள்
shareVia: இதன் வழியாகப் பகிர்
getExtraDaysFree: கூடுதலாக {days} நாட்கள் இலவசமாகப் பெறுங்கள்
yourReferralPoster: உங்கள் பரிந்துரை போஸ்டர்
usingCodeForExtra: குறியீட்டைப் பயன்படுத்தினால் கூடுதலாக
daysFree: நாட்கள் இலவசம்
failedToGenerateImage: படத்தை உருவாக்க முடியவில்லை
unableToCaptureQrCode: QR குறியீட்டைப் பிடிக்க முடியவில்லை
permissionDeniedSaveImages: படங்களைச் சேமிக்க அனுமதி மறுக்கப்பட்டது
shareQrCodeOnSocialMedia: இந்த QR குறியீட்டைச் சமூக ஊடகங்கள், வணிக அட்டைகள் அல்லது சந்தைப்படுத்தல் பொருட்களில் பகிருங்கள்
referrals: பரிந்துரைகள்
directReferral: நேரடிப் பரிந்துரை
tierDiamond: வைரம்
tierPlatinum: பிளாட்டினம்
tierGold: தங்கம்
tierSilver: வெள்ளி
tierBronze: வெண்கலம்
newThisMonth: இந்த மாதம் புதியவர்கள்
totalMembers: மொத்த உறுப்பினர்கள்
members: உறுப்பினர்கள்
upgradeTierToUnlockLevels: கூடுதல் பரிந்துரைப் படிகளைத் திறக்க உங்கள் நிலையை மேம்படுத்துங்கள்
quinaryReferral: ஐந்தாம் படிப் பரிந்துரை
quaternaryReferral: நான்காம் படிப் பரிந்துரை
tertiaryReferral: மூன்றாம் படிப் பரிந்துரை
secondaryReferral: இரண்டாம் படிப் பரிந்துரை
rewards: வெகுமதிகள்
earnings: வருவாய்
firstPaymentBonus: முதல் கட்டண போனஸ்
earningsHistory: வருவாய் வரலாறு
commissionEarned: ஈட்டிய கமிஷன்
referralRewardReversed: பரிந்துரை வெகுமதி திரும்பப் பெறப்பட்டது
totalEarnings: மொத்த வருவாய்
promoCashback: விளம்பர கேஷ்பேக்
referralReward: பரிந்துரை வெகுமதி
failedToClaimBonus: போனஸைப் பெற முடியவில்லை. மீண்டும் முயற்சிக்கவும்.
claimed: பெறப்பட்டது
bonusClaimedSuccessfully: போனஸ் வெற்றிகரமாகப் பெறப்பட்டது!
getStartedFree: இலவசமாகத் தொடங்குங்கள்
instantOnSignup: பதிவு செய்தவுடன் உடனடியாக
signUpAndShareToClaim: இந்த போனஸைப் பெறப் பதிவுசெய்து பகிருங்கள்!
signUpNowToGetBonus: இந்த போனஸை உடனடியாகப் பெற இப்போதே பதிவுசெய்யுங்கள்!
claimNow: இப்போதே பெறுங்கள்
shareBonus: பகிர்வு போனஸ்
referBonus: பரிந்துரை போனஸ்
dailyBonus: வரவேற்பு போனஸ்
noBonusesAvailable: போனஸ் எதுவும் இல்லை
availableBonuses: கிடைக்கும் போனஸ்கள்
thanksForYourRating: உங்கள் மதிப்பீட்டிற்கு நன்றி!
failedToSubmitRating: மதிப்பீட்டைச் சமர்ப்பிக்க முடியவில்லை. மீண்டும் முயற்சிக்கவும்.
referralCodeOptional: பரிந்துரைக் குறியீடு (விருப்பத்தேர்வு)
startYourJourneyWith: {appName} உடன் உங்கள் பயணத்தைத் தொடங்குங்கள்
activityHistory: செயல்பாட்டு வரலாறு
sortCode: வரிசைக் குறியீடு
ticketClosedOpenNew: இந்த டிக்கெட் மூடப்பட்டுள்ளது. புதிய டிக்கெட்டைத் திறக்கவும்.
typeYourMessage: உங்கள் செய்தியை உள்ளிடுங்கள்...
newTicket: புதிய டிக்கெட்
statusRespondedCaps: பதிலளிக்கப்பட்டது
statusClosedCaps: மூடப்பட்டது
statusPendingCaps: நிலுவையில்
statusOpenCaps: திறந்துள்ளது
ticketSenderSupport: ஆதரவு
ticketSenderYou: நீங்கள்
createTicketToGetHelp: உதவி பெற ஒரு டிக்கெட்டை உருவாக்குங்கள்
noTicketsYet: இதுவரை டிக்கெட்டுகள் இல்லை
myTickets: எனது டிக்கெட்டுகள்
supportTicketCreated: ஆதரவு டிக்கெட் உருவாக்கப்பட்டது
clickMeForHelp: உதவிக்கு என்னைக் கிளிக் செய்யுங்கள்
pleaseWaitMinutesBeforeSending: மற்றொரு செய்தியை அனுப்பும் முன் {minutes} நிமிடங்கள் காத்திருக்கவும்
oneTicketPerDay: ஒரு நாளைக்கு ஒரு டிக்கெட்டை மட்டுமே உருவாக்க முடியும். நாளை மீண்டும் முயற்சிக்கவும்
supportRequestSubmitted: உங்கள் ஆதரவுக் கோரிக்கை வெற்றிகரமாகச் சமர்ப்பிக்கப்பட்டது
subjectAtLeast5Characters: தலைப்பு குறைந்தது 5 எழுத்துகள் இருக்க வேண்டும்
fillAllRequiredFields: தேவையான அனைத்துப் புலங்களையும் நிரப்பவும்
typicallyRespondWithin: நாங்கள் பொதுவாக 24-48 மணி நேரத்திற்குள் பதிலளிப்போம்
responseTime: பதில் நேரம்
submitTicket: டிக்கெட்டைச் சமர்ப்பி
describeIssueInDetail: உங்கள் பிரச்சினை அல்லது கேள்வியை விரிவாக விவரிக்கவும்...
ticketMessageLabel: செய்தி
enterSubject: தலைப்பை உள்ளிடுங்கள்
ticketSubjectLabel: தலைப்பு
noticeLabel: அறிவிப்புகள்
announcementsAndServiceUpdates: Kestrune வழங்கும் அறிவிப்புகளும் சேவைப் புதுப்பிப்புகளும்
noNotices: அறிவிப்புகள் இல்லை
newAnnouncementsAppearHere: நிறுவனத்தின் புதிய அறிவிப்புகள் இங்கே தோன்றும்.
markAllAsRead: அனைத்தையும் படித்ததாகக் குறி
unreadLabel: படிக்காதது
moreUnreadInInbox: உங்கள் இன்பாக்ஸில் மேலும் படிக்காத அறிவிப்புகள்: {count}
unableToRefreshNotices: அறிவிப்புகளைப் புதுப்பிக்க முடியவில்லை.
appRunsOnSecurityProtocol: {appName} என்பது பயனர்கள் தனியுரிமைப் பாதுகாப்பையும் பாதுகாப்பான நெட்வொர்க் தகவல்தொடர்பையும் புரிந்துகொள்ள உதவும் ஒரு கல்விசார் நெட்வொர்க் பாதுகாப்புக் கருவி. இது நெட்வொர்க் நெறிமுறைகள், குறியாக்கம் மற்றும் தனியுரிமைத் தொழில்நுட்பங்கள் குறித்த கல்வி மற்றும் ஆராய்ச்சிக்கானது. அனைத்துச் செயல்பாடுகளும் பொருந்தும் சட்டங்கள் மற்றும் விதிமுறைகளுக்கு இணங்க உங்கள் சாதனத்திலேயே உள்ளூரில் இயங்குகின்றன.
privacyAndSupport: தனியுரிமை மற்றும் ஆதரவு
confirmAtLeast13: எனக்குக் குறைந்தது 13 வயது ஆகிறது என்பதை உறுதிப்படுத்துகிறேன்
termsOfUse: பயன்பாட்டு விதிமுறைகள்
privacyPolicy: தனியுரிமைக் கொள்கை
pleaseConfirmAtLeast13: தொடர, உங்களுக்குக் குறைந்தது 13 வயது ஆகிறது என்பதை உறுதிப்படுத்தவும்
pleaseAcceptTermsAndPrivacy: பயன்பாட்டு விதிமுறைகள் மற்றும் தனியுரிமைக் கொள்கையை ஏற்கவும்
statusPending: நிலுவையில் உள்ளது
multipleDeviceSupport: பல சாதன ஆதரவு
priorityCustomerSupport: முன்னுரிமை வாடிக்கையாளர் ஆதரவு
"""

GLOSSARY["te"] = "referral = రెఫరల్, commission = కమీషన్, bonus = బోనస్ (rewards: రివార్డ్), tier = శ్రేణి (referral depth: స్థాయి), ticket = టికెట్, notice = నోటీసు"
DRAFTS["te"] = """
yourReferralCode: మీ రెఫరల్ కోడ్
referral: రెఫరల్
referralCodeLabel: రెఫరల్ కోడ్:
useMyReferralCodeWebsite: నా రెఫరల్ కోడ్ {code} ఉపయోగించండి: అధికారిక వెబ్‌సైట్ {websiteLink} చూడండి
useMyReferralCodeDownload: నా రెఫరల్ కోడ్ {code} ఉపయోగించండి: {shortLink} నుండి నేరుగా డౌన్‌లోడ్ చేయండి లేదా అధికారిక వెబ్‌సైట్ {websiteLink} చూడండి
shareVia: దీని ద్వారా షేర్ చేయండి
getExtraDaysFree: అదనంగా {days} రోజులు ఉచితంగా పొందండి
yourReferralPoster: మీ రెఫరల్ పోస్టర్
usingCodeForExtra: కోడ్ ఉపయోగిస్తే అదనంగా
daysFree: రోజులు ఉచితం
failedToGenerateImage: చిత్రాన్ని రూపొందించడం విఫలమైంది
unableToCaptureQrCode: QR కోడ్‌ను క్యాప్చర్ చేయలేకపోయాము
permissionDeniedSaveImages: చిత్రాలను సేవ్ చేయడానికి అనుమతి నిరాకరించబడింది
shareQrCodeOnSocialMedia: ఈ QR కోడ్‌ను సోషల్ మీడియా, బిజినెస్ కార్డ్‌లు లేదా మార్కెటింగ్ సామగ్రిలో షేర్ చేయండి
referrals: రెఫరల్స్
directReferral: నేరుగా రెఫరల్
tierDiamond: వజ్రం
tierPlatinum: ప్లాటినం
tierGold: బంగారం
tierSilver: వెండి
tierBronze: కంచు
newThisMonth: ఈ నెల కొత్తవారు
totalMembers: మొత్తం సభ్యులు
members: సభ్యులు
upgradeTierToUnlockLevels: మరిన్ని రెఫరల్ స్థాయిలను అన్‌లాక్ చేయడానికి మీ శ్రేణిని అప్‌గ్రేడ్ చేయండి
quinaryReferral: ఐదవ స్థాయి రెఫరల్
quaternaryReferral: నాల్గవ స్థాయి రెఫరల్
tertiaryReferral: మూడవ స్థాయి రెఫరల్
secondaryReferral: రెండవ స్థాయి రెఫరల్
rewards: రివార్డులు
earnings: ఆదాయం
firstPaymentBonus: మొదటి చెల్లింపు బోనస్
earningsHistory: ఆదాయ చరిత్ర
commissionEarned: సంపాదించిన కమీషన్
referralRewardReversed: రెఫరల్ రివార్డ్ వెనక్కి తీసుకోబడింది
totalEarnings: మొత్తం ఆదాయం
promoCashback: ప్రోమో క్యాష్‌బ్యాక్
referralReward: రెఫరల్ రివార్డ్
failedToClaimBonus: బోనస్‌ను క్లెయిమ్ చేయడం విఫలమైంది. దయచేసి మళ్లీ ప్రయత్నించండి.
claimed: క్లెయిమ్ చేయబడింది
bonusClaimedSuccessfully: బోనస్ విజయవంతంగా క్లెయిమ్ చేయబడింది!
getStartedFree: ఉచితంగా ప్రారంభించండి
instantOnSignup: సైన్ అప్ చేసిన వెంటనే
signUpAndShareToClaim: ఈ బోనస్‌ను క్లెయిమ్ చేయడానికి సైన్ అప్ చేసి షేర్ చేయండి!
signUpNowToGetBonus: ఈ బోనస్‌ను వెంటనే పొందడానికి ఇప్పుడే సైన్ అప్ చేయండి!
claimNow: ఇప్పుడే క్లెయిమ్ చేయండి
shareBonus: షేర్ బోనస్
referBonus: రెఫర్ బోనస్
dailyBonus: స్వాగత బోనస్
noBonusesAvailable: బోనస్‌లు ఏవీ అందుబాటులో లేవు
availableBonuses: అందుబాటులో ఉన్న బోనస్‌లు
thanksForYourRating: మీ రేటింగ్‌కు ధన్యవాదాలు!
failedToSubmitRating: రేటింగ్‌ను సమర్పించడం విఫలమైంది. దయచేసి మళ్లీ ప్రయత్నించండి.
referralCodeOptional: రెఫరల్ కోడ్ (ఐచ్ఛికం)
startYourJourneyWith: {appName}తో మీ ప్రయాణాన్ని ప్రారంభించండి
activityHistory: కార్యకలాప చరిత్ర
sortCode: సార్ట్ కోడ్
ticketClosedOpenNew: ఈ టికెట్ మూసివేయబడింది. దయచేసి కొత్త టికెట్ తెరవండి.
typeYourMessage: మీ సందేశాన్ని టైప్ చేయండి...
newTicket: కొత్త టికెట్
statusRespondedCaps: స్పందించబడింది
statusClosedCaps: మూసివేయబడింది
statusPendingCaps: పెండింగ్‌లో ఉంది
statusOpenCaps: తెరిచి ఉంది
ticketSenderSupport: సపోర్ట్
ticketSenderYou: మీరు
createTicketToGetHelp: సహాయం పొందడానికి టికెట్ సృష్టించండి
noTicketsYet: ఇంకా టికెట్‌లు లేవు
myTickets: నా టికెట్‌లు
supportTicketCreated: సపోర్ట్ టికెట్ సృష్టించబడింది
clickMeForHelp: సహాయం కోసం నన్ను క్లిక్ చేయండి
pleaseWaitMinutesBeforeSending: మరో సందేశం పంపే ముందు దయచేసి {minutes} నిమిషాలు వేచి ఉండండి
oneTicketPerDay: మీరు రోజుకు ఒక టికెట్ మాత్రమే సృష్టించగలరు. దయచేసి రేపు మళ్లీ ప్రయత్నించండి
supportRequestSubmitted: మీ సపోర్ట్ అభ్యర్థన విజయవంతంగా సమర్పించబడింది
subjectAtLeast5Characters: విషయం కనీసం 5 అక్షరాలు ఉండాలి
fillAllRequiredFields: దయచేసి అవసరమైన అన్ని ఫీల్డ్‌లను పూరించండి
typicallyRespondWithin: మేము సాధారణంగా 24-48 గంటల్లో స్పందిస్తాము
responseTime: స్పందన సమయం
submitTicket: టికెట్ సమర్పించండి
describeIssueInDetail: మీ సమస్య లేదా ప్రశ్నను వివరంగా వివరించండి...
ticketMessageLabel: సందేశం
enterSubject: విషయాన్ని నమోదు చేయండి
ticketSubjectLabel: విషయం
noticeLabel: నోటీసులు
announcementsAndServiceUpdates: Kestrune నుండి ప్రకటనలు మరియు సేవా అప్‌డేట్‌లు
noNotices: నోటీసులు లేవు
newAnnouncementsAppearHere: కంపెనీ కొత్త ప్రకటనలు ఇక్కడ కనిపిస్తాయి.
markAllAsRead: అన్నింటినీ చదివినట్లుగా గుర్తించండి
unreadLabel: చదవనిది
moreUnreadInInbox: మీ ఇన్‌బాక్స్‌లో మరిన్ని చదవని నోటీసులు: {count}
unableToRefreshNotices: నోటీసులను రిఫ్రెష్ చేయలేకపోయాము.
appRunsOnSecurityProtocol: {appName} అనేది వినియోగదారులు గోప్యతా రక్షణను మరియు సురక్షిత నెట్‌వర్క్ కమ్యూనికేషన్‌ను అర్థం చేసుకోవడంలో సహాయపడే విద్యాపరమైన నెట్‌వర్క్ భద్రతా సాధనం. ఇది నెట్‌వర్క్ ప్రోటోకాల్‌లు, ఎన్‌క్రిప్షన్ మరియు గోప్యతా సాంకేతికతలపై విద్య మరియు పరిశోధన కోసం ఉద్దేశించబడింది. అన్ని కార్యకలాపాలు వర్తించే చట్టాలు మరియు నిబంధనలకు అనుగుణంగా మీ పరికరంలోనే స్థానికంగా నడుస్తాయి.
privacyAndSupport: గోప్యత మరియు సపోర్ట్
confirmAtLeast13: నాకు కనీసం 13 సంవత్సరాల వయస్సు ఉందని నేను నిర్ధారిస్తున్నాను
termsOfUse: వినియోగ నిబంధనలు
privacyPolicy: గోప్యతా విధానం
pleaseConfirmAtLeast13: కొనసాగించడానికి దయచేసి మీకు కనీసం 13 సంవత్సరాల వయస్సు ఉందని నిర్ధారించండి
pleaseAcceptTermsAndPrivacy: దయచేసి వినియోగ నిబంధనలు మరియు గోప్యతా విధానాన్ని అంగీకరించండి
statusPending: పెండింగ్
multipleDeviceSupport: బహుళ పరికరాల సపోర్ట్
priorityCustomerSupport: ప్రాధాన్య కస్టమర్ సపోర్ట్
"""

GLOSSARY["th"] = "referral = การแนะนำ (code: รหัสแนะนำ), commission = ค่าคอมมิชชัน, bonus = โบนัส (rewards: รางวัล), tier = ระดับ (referral depth: ชั้น), ticket = คำร้อง, notice = ประกาศ"
DRAFTS["th"] = """
yourReferralCode: รหัสแนะนำของคุณ
referral: การแนะนำ
referralCodeLabel: รหัสแนะนำ:
useMyReferralCodeWebsite: ใช้รหัสแนะนำของฉัน {code}: ดูเว็บไซต์ทางการ {websiteLink}
useMyReferralCodeDownload: ใช้รหัสแนะนำของฉัน {code}: ดาวน์โหลดโดยตรงจาก {shortLink} หรือดูเว็บไซต์ทางการ {websiteLink}
shareVia: แชร์ผ่าน
getExtraDaysFree: รับฟรีเพิ่ม {days} วัน
yourReferralPoster: โปสเตอร์แนะนำของคุณ
usingCodeForExtra: ใช้รหัสรับเพิ่ม
daysFree: วันฟรี
failedToGenerateImage: สร้างรูปภาพไม่สำเร็จ
unableToCaptureQrCode: ไม่สามารถจับภาพ QR โค้ดได้
permissionDeniedSaveImages: ไม่ได้รับอนุญาตให้บันทึกรูปภาพ
shareQrCodeOnSocialMedia: แชร์ QR โค้ดนี้บนโซเชียลมีเดีย นามบัตร หรือสื่อการตลาด
referrals: ผู้ที่คุณแนะนำ
directReferral: การแนะนำโดยตรง
tierDiamond: เพชร
tierPlatinum: แพลทินัม
tierGold: ทอง
tierSilver: เงิน
tierBronze: ทองแดง
newThisMonth: ใหม่เดือนนี้
totalMembers: สมาชิกทั้งหมด
members: สมาชิก
upgradeTierToUnlockLevels: อัปเกรดระดับของคุณเพื่อปลดล็อกชั้นการแนะนำเพิ่มเติม
quinaryReferral: การแนะนำชั้นที่ 5
quaternaryReferral: การแนะนำชั้นที่ 4
tertiaryReferral: การแนะนำชั้นที่ 3
secondaryReferral: การแนะนำชั้นที่ 2
rewards: รางวัล
earnings: รายได้
firstPaymentBonus: โบนัสการชำระเงินครั้งแรก
earningsHistory: ประวัติรายได้
commissionEarned: ค่าคอมมิชชันที่ได้รับ
referralRewardReversed: รางวัลการแนะนำถูกเรียกคืน
totalEarnings: รายได้รวม
promoCashback: เงินคืนโปรโมชัน
referralReward: รางวัลการแนะนำ
failedToClaimBonus: รับโบนัสไม่สำเร็จ โปรดลองอีกครั้ง
claimed: รับแล้ว
bonusClaimedSuccessfully: รับโบนัสสำเร็จแล้ว!
getStartedFree: เริ่มต้นใช้งานฟรี
instantOnSignup: ได้ทันทีเมื่อสมัคร
signUpAndShareToClaim: สมัครและแชร์เพื่อรับโบนัสนี้!
signUpNowToGetBonus: สมัครตอนนี้เพื่อรับโบนัสนี้ทันที!
claimNow: รับเลย
shareBonus: โบนัสการแชร์
referBonus: โบนัสการแนะนำ
dailyBonus: โบนัสต้อนรับ
noBonusesAvailable: ไม่มีโบนัสที่ใช้ได้
availableBonuses: โบนัสที่ใช้ได้
thanksForYourRating: ขอบคุณสำหรับคะแนนของคุณ!
failedToSubmitRating: ส่งคะแนนไม่สำเร็จ โปรดลองอีกครั้ง
referralCodeOptional: รหัสแนะนำ (ไม่บังคับ)
startYourJourneyWith: เริ่มต้นการเดินทางของคุณกับ {appName}
activityHistory: ประวัติกิจกรรม
sortCode: รหัสสาขาธนาคาร
ticketClosedOpenNew: คำร้องนี้ถูกปิดแล้ว โปรดเปิดคำร้องใหม่
typeYourMessage: พิมพ์ข้อความของคุณ...
newTicket: คำร้องใหม่
statusRespondedCaps: ตอบกลับแล้ว
statusClosedCaps: ปิดแล้ว
statusPendingCaps: รอดำเนินการ
statusOpenCaps: เปิดอยู่
ticketSenderSupport: ฝ่ายสนับสนุน
ticketSenderYou: คุณ
createTicketToGetHelp: สร้างคำร้องเพื่อรับความช่วยเหลือ
noTicketsYet: ยังไม่มีคำร้อง
myTickets: คำร้องของฉัน
supportTicketCreated: สร้างคำร้องขอความช่วยเหลือแล้ว
clickMeForHelp: คลิกที่ฉันเพื่อขอความช่วยเหลือ
pleaseWaitMinutesBeforeSending: โปรดรอ {minutes} นาทีก่อนส่งข้อความถัดไป
oneTicketPerDay: คุณสร้างคำร้องได้เพียงวันละหนึ่งรายการ โปรดลองอีกครั้งพรุ่งนี้
supportRequestSubmitted: ส่งคำขอความช่วยเหลือของคุณเรียบร้อยแล้ว
subjectAtLeast5Characters: หัวข้อต้องมีอย่างน้อย 5 ตัวอักษร
fillAllRequiredFields: โปรดกรอกข้อมูลในช่องที่จำเป็นทั้งหมด
typicallyRespondWithin: โดยปกติเราจะตอบกลับภายใน 24-48 ชั่วโมง
responseTime: ระยะเวลาตอบกลับ
submitTicket: ส่งคำร้อง
describeIssueInDetail: อธิบายปัญหาหรือคำถามของคุณโดยละเอียด...
ticketMessageLabel: ข้อความ
enterSubject: ป้อนหัวข้อ
ticketSubjectLabel: หัวข้อ
noticeLabel: ประกาศ
announcementsAndServiceUpdates: ประกาศและข่าวสารบริการจาก Kestrune
noNotices: ไม่มีประกาศ
newAnnouncementsAppearHere: ประกาศใหม่ของบริษัทจะแสดงที่นี่
markAllAsRead: ทำเครื่องหมายว่าอ่านแล้วทั้งหมด
unreadLabel: ยังไม่อ่าน
moreUnreadInInbox: มีประกาศที่ยังไม่อ่านอีก {count} รายการในกล่องข้อความของคุณ
unableToRefreshNotices: ไม่สามารถรีเฟรชประกาศได้
appRunsOnSecurityProtocol: {appName} เป็นเครื่องมือด้านความปลอดภัยเครือข่ายเพื่อการศึกษา ที่ช่วยให้ผู้ใช้เข้าใจการปกป้องความเป็นส่วนตัวและการสื่อสารผ่านเครือข่ายอย่างปลอดภัย ใช้เพื่อการศึกษาและการวิจัยด้านโปรโตคอลเครือข่าย การเข้ารหัส และเทคโนโลยีความเป็นส่วนตัว การทำงานทั้งหมดดำเนินการภายในอุปกรณ์ของคุณตามกฎหมายและข้อบังคับที่เกี่ยวข้อง
privacyAndSupport: ความเป็นส่วนตัวและการสนับสนุน
confirmAtLeast13: ฉันยืนยันว่าฉันมีอายุอย่างน้อย 13 ปี
termsOfUse: ข้อกำหนดการใช้งาน
privacyPolicy: นโยบายความเป็นส่วนตัว
pleaseConfirmAtLeast13: โปรดยืนยันว่าคุณมีอายุอย่างน้อย 13 ปีเพื่อดำเนินการต่อ
pleaseAcceptTermsAndPrivacy: โปรดยอมรับข้อกำหนดการใช้งานและนโยบายความเป็นส่วนตัว
statusPending: รอการดำเนินการ
multipleDeviceSupport: รองรับหลายอุปกรณ์
priorityCustomerSupport: การดูแลลูกค้าแบบมีลำดับความสำคัญ
"""

GLOSSARY["km"] = "referral = ការណែនាំ (code: លេខកូដណែនាំ), commission = កម្រៃជើងសារ, bonus = ប្រាក់រង្វាន់ (rewards: រង្វាន់), tier = កម្រិត (referral depth: ជាន់), ticket = សំណើជំនួយ, notice = សេចក្ដីជូនដំណឹង"
DRAFTS["km"] = """
yourReferralCode: លេខកូដណែនាំរបស់អ្នក
referral: ការណែនាំ
referralCodeLabel: លេខកូដណែនាំ៖
useMyReferralCodeWebsite: ប្រើលេខកូដណែនាំរបស់ខ្ញុំ {code}៖ សូមចូលមើលគេហទំព័រផ្លូវការ {websiteLink}
useMyReferralCodeDownload: ប្រើលេខកូដណែនាំរបស់ខ្ញុំ {code}៖ ទាញយកដោយផ្ទាល់ពី {shortLink} ឬចូលមើលគេហទំព័រផ្លូវការ {websiteLink}
shareVia: ចែករំលែកតាមរយៈ
getExtraDaysFree: ទទួលបានបន្ថែម {days} ថ្ងៃដោយឥតគិតថ្លៃ
yourReferralPoster: ផ្ទាំងរូបភាពណែនាំរបស់អ្នក
usingCodeForExtra: ប្រើលេខកូដដើម្បីទទួលបានបន្ថែម
daysFree: ថ្ងៃឥតគិតថ្លៃ
failedToGenerateImage: មិនអាចបង្កើតរូបភាពបានទេ
unableToCaptureQrCode: មិនអាចថតកូដ QR បានទេ
permissionDeniedSaveImages: មិនមានការអនុញ្ញាតឱ្យរក្សាទុករូបភាព
shareQrCodeOnSocialMedia: ចែករំលែកកូដ QR នេះនៅលើបណ្ដាញសង្គម កាតអាជីវកម្ម ឬសម្ភារៈទីផ្សារ
referrals: អ្នកដែលបានណែនាំ
directReferral: ការណែនាំផ្ទាល់
tierDiamond: ពេជ្រ
tierPlatinum: ប្លាទីន
tierGold: មាស
tierSilver: ប្រាក់
tierBronze: សំរិទ្ធ
newThisMonth: ថ្មីក្នុងខែនេះ
totalMembers: សមាជិកសរុប
members: សមាជិក
upgradeTierToUnlockLevels: ដំឡើងកម្រិតរបស់អ្នក ដើម្បីដោះសោជាន់ណែនាំបន្ថែម
quinaryReferral: ការណែនាំជាន់ទីប្រាំ
quaternaryReferral: ការណែនាំជាន់ទីបួន
tertiaryReferral: ការណែនាំជាន់ទីបី
secondaryReferral: ការណែនាំជាន់ទីពីរ
rewards: រង្វាន់
earnings: ប្រាក់ចំណូល
firstPaymentBonus: ប្រាក់រង្វាន់ការទូទាត់លើកដំបូង
earningsHistory: ប្រវត្តិប្រាក់ចំណូល
commissionEarned: កម្រៃជើងសារដែលទទួលបាន
referralRewardReversed: រង្វាន់ណែនាំត្រូវបានដកវិញ
totalEarnings: ប្រាក់ចំណូលសរុប
promoCashback: ប្រាក់បង្វិលវិញពីប្រូម៉ូសិន
referralReward: រង្វាន់ណែនាំ
failedToClaimBonus: មិនអាចទាមទារប្រាក់រង្វាន់បានទេ។ សូមព្យាយាមម្ដងទៀត។
claimed: បានទាមទារ
bonusClaimedSuccessfully: បានទាមទារប្រាក់រង្វាន់ដោយជោគជ័យ!
getStartedFree: ចាប់ផ្ដើមដោយឥតគិតថ្លៃ
instantOnSignup: ភ្លាមៗពេលចុះឈ្មោះ
signUpAndShareToClaim: ចុះឈ្មោះ និងចែករំលែក ដើម្បីទាមទារប្រាក់រង្វាន់នេះ!
signUpNowToGetBonus: ចុះឈ្មោះឥឡូវនេះ ដើម្បីទទួលបានប្រាក់រង្វាន់នេះភ្លាមៗ!
claimNow: ទាមទារឥឡូវនេះ
shareBonus: ប្រាក់រង្វាន់ចែករំលែក
referBonus: ប្រាក់រង្វាន់ណែនាំ
dailyBonus: ប្រាក់រង្វាន់ស្វាគមន៍
noBonusesAvailable: មិនមានប្រាក់រង្វាន់ទេ
availableBonuses: ប្រាក់រង្វាន់ដែលមាន
thanksForYourRating: សូមអរគុណចំពោះការវាយតម្លៃរបស់អ្នក!
failedToSubmitRating: មិនអាចដាក់ស្នើការវាយតម្លៃបានទេ។ សូមព្យាយាមម្ដងទៀត។
referralCodeOptional: លេខកូដណែនាំ (ស្រេចចិត្ត)
startYourJourneyWith: ចាប់ផ្ដើមដំណើររបស់អ្នកជាមួយ {appName}
activityHistory: ប្រវត្តិសកម្មភាព
sortCode: លេខកូដសាខាធនាគារ
ticketClosedOpenNew: សំណើជំនួយនេះត្រូវបានបិទ។ សូមបើកសំណើថ្មី។
typeYourMessage: វាយសាររបស់អ្នក...
newTicket: សំណើថ្មី
statusRespondedCaps: បានឆ្លើយតប
statusClosedCaps: បានបិទ
statusPendingCaps: កំពុងរង់ចាំ
statusOpenCaps: កំពុងបើក
ticketSenderSupport: ផ្នែកជំនួយ
ticketSenderYou: អ្នក
createTicketToGetHelp: បង្កើតសំណើជំនួយ ដើម្បីទទួលបានជំនួយ
noTicketsYet: មិនទាន់មានសំណើនៅឡើយទេ
myTickets: សំណើរបស់ខ្ញុំ
supportTicketCreated: សំណើជំនួយត្រូវបានបង្កើត
clickMeForHelp: ចុចខ្ញុំដើម្បីទទួលជំនួយ
pleaseWaitMinutesBeforeSending: សូមរង់ចាំ {minutes} នាទី មុនពេលផ្ញើសារផ្សេងទៀត
oneTicketPerDay: អ្នកអាចបង្កើតសំណើបានតែមួយក្នុងមួយថ្ងៃប៉ុណ្ណោះ។ សូមព្យាយាមម្ដងទៀតនៅថ្ងៃស្អែក
supportRequestSubmitted: សំណើជំនួយរបស់អ្នកត្រូវបានដាក់ស្នើដោយជោគជ័យ
subjectAtLeast5Characters: ប្រធានបទត្រូវមានយ៉ាងហោចណាស់ 5 តួអក្សរ
fillAllRequiredFields: សូមបំពេញប្រអប់ដែលតម្រូវទាំងអស់
typicallyRespondWithin: ជាធម្មតាយើងឆ្លើយតបក្នុងរយៈពេល 24-48 ម៉ោង
responseTime: រយៈពេលឆ្លើយតប
submitTicket: ដាក់ស្នើសំណើ
describeIssueInDetail: ពិពណ៌នាបញ្ហា ឬសំណួររបស់អ្នកឱ្យបានលម្អិត...
ticketMessageLabel: សារ
enterSubject: បញ្ចូលប្រធានបទ
ticketSubjectLabel: ប្រធានបទ
noticeLabel: សេចក្ដីជូនដំណឹង
announcementsAndServiceUpdates: សេចក្ដីប្រកាស និងព័ត៌មានថ្មីៗអំពីសេវាកម្មពី Kestrune
noNotices: មិនមានសេចក្ដីជូនដំណឹងទេ
newAnnouncementsAppearHere: សេចក្ដីប្រកាសថ្មីៗរបស់ក្រុមហ៊ុននឹងបង្ហាញនៅទីនេះ។
markAllAsRead: សម្គាល់ទាំងអស់ថាបានអាន
unreadLabel: មិនទាន់អាន
moreUnreadInInbox: សេចក្ដីជូនដំណឹងមិនទាន់អានផ្សេងទៀតក្នុងប្រអប់សាររបស់អ្នក៖ {count}
unableToRefreshNotices: មិនអាចផ្ទុកសេចក្ដីជូនដំណឹងឡើងវិញបានទេ។
appRunsOnSecurityProtocol: {appName} គឺជាឧបករណ៍អប់រំផ្នែកសុវត្ថិភាពបណ្ដាញ ដែលជួយអ្នកប្រើប្រាស់ឱ្យយល់អំពីការការពារឯកជនភាព និងការទំនាក់ទំនងតាមបណ្ដាញប្រកបដោយសុវត្ថិភាព។ វាបម្រើដល់ការអប់រំ និងការស្រាវជ្រាវលើពិធីការបណ្ដាញ ការអ៊ិនគ្រីប និងបច្ចេកវិទ្យាឯកជនភាព។ ប្រតិបត្តិការទាំងអស់ដំណើរការក្នុងឧបករណ៍របស់អ្នកផ្ទាល់ ស្របតាមច្បាប់ និងបទប្បញ្ញត្តិជាធរមាន។
privacyAndSupport: ឯកជនភាព និងជំនួយ
confirmAtLeast13: ខ្ញុំបញ្ជាក់ថាខ្ញុំមានអាយុយ៉ាងហោចណាស់ ១៣ ឆ្នាំ
termsOfUse: លក្ខខណ្ឌប្រើប្រាស់
privacyPolicy: គោលការណ៍ឯកជនភាព
pleaseConfirmAtLeast13: សូមបញ្ជាក់ថាអ្នកមានអាយុយ៉ាងហោចណាស់ ១៣ ឆ្នាំ ដើម្បីបន្ត
pleaseAcceptTermsAndPrivacy: សូមទទួលយកលក្ខខណ្ឌប្រើប្រាស់ និងគោលការណ៍ឯកជនភាព
statusPending: កំពុងរង់ចាំការពិនិត្យ
multipleDeviceSupport: គាំទ្រឧបករណ៍ច្រើន
priorityCustomerSupport: សេវាជំនួយអតិថិជនជាអាទិភាព
"""

GLOSSARY["my"] = "referral = မိတ်ဆက် (code: မိတ်ဆက်ကုဒ်), commission = ကော်မရှင်, bonus = ဘောနပ်စ် (rewards: ဆုလာဘ်), tier = အဆင့် (referral depth: အလွှာ), ticket = လက်မှတ်, notice = အသိပေးချက်"
DRAFTS["my"] = """
yourReferralCode: သင့်မိတ်ဆက်ကုဒ်
referral: မိတ်ဆက်ခြင်း
referralCodeLabel: မိတ်ဆက်ကုဒ်:
useMyReferralCodeWebsite: ကျွန်ုပ်၏ မိတ်ဆက်ကုဒ် {code} ကို အသုံးပြုပါ: တရားဝင်ဝက်ဘ်ဆိုက် {websiteLink} တွင် ကြည့်ပါ
useMyReferralCodeDownload: ကျွန်ုပ်၏ မိတ်ဆက်ကုဒ် {code} ကို အသုံးပြုပါ: {shortLink} မှ တိုက်ရိုက်ဒေါင်းလုဒ်လုပ်ပါ သို့မဟုတ် တရားဝင်ဝက်ဘ်ဆိုက် {websiteLink} တွင် ကြည့်ပါ
shareVia: မှတစ်ဆင့် မျှဝေပါ
getExtraDaysFree: နောက်ထပ် {days} ရက် အခမဲ့ ရယူပါ
yourReferralPoster: သင့်မိတ်ဆက်ပိုစတာ
usingCodeForExtra: ကုဒ်သုံးပြီး နောက်ထပ်
daysFree: ရက် အခမဲ့
failedToGenerateImage: ပုံ ဖန်တီး၍ မရပါ
unableToCaptureQrCode: QR ကုဒ်ကို ဖမ်းယူ၍ မရပါ
permissionDeniedSaveImages: ပုံများ သိမ်းဆည်းရန် ခွင့်ပြုချက် ငြင်းပယ်ခံရသည်
shareQrCodeOnSocialMedia: ဤ QR ကုဒ်ကို လူမှုကွန်ရက်၊ လုပ်ငန်းကတ်များ သို့မဟုတ် စျေးကွက်ရှာဖွေရေးပစ္စည်းများတွင် မျှဝေပါ
referrals: မိတ်ဆက်ထားသူများ
directReferral: တိုက်ရိုက်မိတ်ဆက်မှု
tierDiamond: စိန်
tierPlatinum: ပလက်တီနမ်
tierGold: ရွှေ
tierSilver: ငွေ
tierBronze: ကြေး
newThisMonth: ဤလ အသစ်
totalMembers: အဖွဲ့ဝင် စုစုပေါင်း
members: အဖွဲ့ဝင်များ
upgradeTierToUnlockLevels: မိတ်ဆက်အလွှာများ ပိုမိုဖွင့်ရန် သင့်အဆင့်ကို မြှင့်တင်ပါ
quinaryReferral: ပဉ္စမအလွှာ မိတ်ဆက်မှု
quaternaryReferral: စတုတ္ထအလွှာ မိတ်ဆက်မှု
tertiaryReferral: တတိယအလွှာ မိတ်ဆက်မှု
secondaryReferral: ဒုတိယအလွှာ မိတ်ဆက်မှု
rewards: ဆုလာဘ်များ
earnings: ဝင်ငွေ
firstPaymentBonus: ပထမငွေပေးချေမှု ဘောနပ်စ်
earningsHistory: ဝင်ငွေမှတ်တမ်း
commissionEarned: ရရှိသော ကော်မရှင်
referralRewardReversed: မိတ်ဆက်ဆုလာဘ် ပြန်ရုပ်သိမ်းပြီး
totalEarnings: စုစုပေါင်း ဝင်ငွေ
promoCashback: ပရိုမိုးရှင်း ငွေပြန်အမ်း
referralReward: မိတ်ဆက်ဆုလာဘ်
failedToClaimBonus: ဘောနပ်စ် ရယူ၍ မရပါ။ ထပ်စမ်းကြည့်ပါ။
claimed: ရယူပြီး
bonusClaimedSuccessfully: ဘောနပ်စ် အောင်မြင်စွာ ရယူပြီးပါပြီ!
getStartedFree: အခမဲ့ စတင်ပါ
instantOnSignup: စာရင်းသွင်းသည်နှင့် ချက်ချင်း
signUpAndShareToClaim: ဤဘောနပ်စ်ကို ရယူရန် စာရင်းသွင်းပြီး မျှဝေပါ!
signUpNowToGetBonus: ဤဘောနပ်စ်ကို ချက်ချင်းရရန် ယခုပင် စာရင်းသွင်းပါ!
claimNow: ယခု ရယူပါ
shareBonus: မျှဝေမှု ဘောနပ်စ်
referBonus: မိတ်ဆက်မှု ဘောနပ်စ်
dailyBonus: ကြိုဆိုရေး ဘောနပ်စ်
noBonusesAvailable: ရနိုင်သော ဘောနပ်စ် မရှိပါ
availableBonuses: ရနိုင်သော ဘောနပ်စ်များ
thanksForYourRating: သင့်အဆင့်သတ်မှတ်ချက်အတွက် ကျေးဇူးတင်ပါသည်!
failedToSubmitRating: အဆင့်သတ်မှတ်ချက် ပေးပို့၍ မရပါ။ ထပ်စမ်းကြည့်ပါ။
referralCodeOptional: မိတ်ဆက်ကုဒ် (ရွေးချယ်နိုင်)
startYourJourneyWith: {appName} နှင့်အတူ သင့်ခရီးကို စတင်ပါ
activityHistory: လုပ်ဆောင်ချက် မှတ်တမ်း
sortCode: ဘဏ်ခွဲကုဒ်
ticketClosedOpenNew: ဤလက်မှတ်ကို ပိတ်ထားပြီးဖြစ်သည်။ လက်မှတ်အသစ် ဖွင့်ပါ။
typeYourMessage: သင့်မက်ဆေ့ချ်ကို ရိုက်ထည့်ပါ...
newTicket: လက်မှတ်အသစ်
statusRespondedCaps: ပြန်ကြားပြီး
statusClosedCaps: ပိတ်ပြီး
statusPendingCaps: ဆိုင်းငံ့ထားသည်
statusOpenCaps: ဖွင့်ထားသည်
ticketSenderSupport: အကူအညီဌာန
ticketSenderYou: သင်
createTicketToGetHelp: အကူအညီရယူရန် လက်မှတ်တစ်ခု ဖန်တီးပါ
noTicketsYet: လက်မှတ် မရှိသေးပါ
myTickets: ကျွန်ုပ်၏ လက်မှတ်များ
supportTicketCreated: အကူအညီလက်မှတ် ဖန်တီးပြီးပါပြီ
clickMeForHelp: အကူအညီအတွက် ကျွန်ုပ်ကို နှိပ်ပါ
pleaseWaitMinutesBeforeSending: နောက်ထပ် မက်ဆေ့ချ် မပို့မီ {minutes} မိနစ် စောင့်ပါ
oneTicketPerDay: တစ်ရက်လျှင် လက်မှတ်တစ်ခုသာ ဖန်တီးနိုင်ပါသည်။ မနက်ဖြန် ထပ်စမ်းကြည့်ပါ
supportRequestSubmitted: သင့်အကူအညီတောင်းခံမှုကို အောင်မြင်စွာ ပေးပို့ပြီးပါပြီ
subjectAtLeast5Characters: ခေါင်းစဉ်သည် အနည်းဆုံး စာလုံး 5 လုံး ရှိရမည်
fillAllRequiredFields: လိုအပ်သော အကွက်အားလုံးကို ဖြည့်ပါ
typicallyRespondWithin: ကျွန်ုပ်တို့သည် ပုံမှန်အားဖြင့် 24-48 နာရီအတွင်း ပြန်ကြားပါသည်
responseTime: ပြန်ကြားချိန်
submitTicket: လက်မှတ် ပေးပို့ပါ
describeIssueInDetail: သင့်ပြဿနာ သို့မဟုတ် မေးခွန်းကို အသေးစိတ် ဖော်ပြပါ...
ticketMessageLabel: မက်ဆေ့ချ်
enterSubject: ခေါင်းစဉ် ထည့်ပါ
ticketSubjectLabel: ခေါင်းစဉ်
noticeLabel: အသိပေးချက်များ
announcementsAndServiceUpdates: Kestrune ထံမှ ကြေညာချက်များနှင့် ဝန်ဆောင်မှု အပ်ဒိတ်များ
noNotices: အသိပေးချက် မရှိပါ
newAnnouncementsAppearHere: ကုမ္ပဏီ၏ ကြေညာချက်အသစ်များကို ဤနေရာတွင် ပြသပါမည်။
markAllAsRead: အားလုံးကို ဖတ်ပြီးအဖြစ် မှတ်သားပါ
unreadLabel: မဖတ်ရသေး
moreUnreadInInbox: သင့်ဝင်စာပုံးတွင် မဖတ်ရသေးသော အသိပေးချက် {count} ခု ကျန်ပါသေးသည်
unableToRefreshNotices: အသိပေးချက်များကို ပြန်လည်စတင်၍ မရပါ။
appRunsOnSecurityProtocol: {appName} သည် ကိုယ်ရေးအချက်အလက် ကာကွယ်မှုနှင့် လုံခြုံသော ကွန်ရက်ဆက်သွယ်ရေးကို အသုံးပြုသူများ နားလည်စေရန် ကူညီပေးသည့် ပညာရေးဆိုင်ရာ ကွန်ရက်လုံခြုံရေး ကိရိယာတစ်ခု ဖြစ်သည်။ ၎င်းသည် ကွန်ရက်ပရိုတိုကောများ၊ ကုဒ်ဝှက်ခြင်းနှင့် ကိုယ်ရေးအချက်အလက်ဆိုင်ရာ နည်းပညာများအကြောင်း ပညာရေးနှင့် သုတေသနအတွက် ဖြစ်သည်။ လုပ်ဆောင်မှုအားလုံးကို သက်ဆိုင်ရာ ဥပဒေများနှင့် စည်းမျဉ်းများနှင့်အညီ သင့်စက်ပစ္စည်းပေါ်တွင်သာ ဒေသတွင်း လုပ်ဆောင်ပါသည်။
privacyAndSupport: ကိုယ်ရေးအချက်အလက်နှင့် အကူအညီ
confirmAtLeast13: ကျွန်ုပ်သည် အနည်းဆုံး အသက် ၁၃ နှစ် ရှိကြောင်း အတည်ပြုပါသည်
termsOfUse: အသုံးပြုမှု စည်းမျဉ်းများ
privacyPolicy: ကိုယ်ရေးအချက်အလက် မူဝါဒ
pleaseConfirmAtLeast13: ဆက်လက်ရန် သင်သည် အနည်းဆုံး အသက် ၁၃ နှစ် ရှိကြောင်း အတည်ပြုပါ
pleaseAcceptTermsAndPrivacy: အသုံးပြုမှု စည်းမျဉ်းများနှင့် ကိုယ်ရေးအချက်အလက် မူဝါဒကို လက်ခံပါ
statusPending: ဆိုင်းငံ့ဆဲ
multipleDeviceSupport: စက်ပစ္စည်း အများအပြား ပံ့ပိုးမှု
priorityCustomerSupport: ဦးစားပေး ဖောက်သည် အကူအညီ
"""

if __name__ == "__main__":
    sys.exit(main())

/*
 * Checks the bytes against the header's declared length, then opens the profile in a LittleCMS
 * context of its own and builds the transform into sRGB; any failure yields null and a translated
 * reason, with LittleCMS's last complaint added when it made one. Handles owns the context, both
 * profiles and both transforms, freeing them in the reverse order of their making. The transform
 * back from sRGB is made only on the first FromSrgb call, and only once, even when making it
 * fails.
 */
#include "platform/ColourProfile.h"

#include "platform/Translation.h"

#include <lcms2.h>

#include <array>
#include <vector>

namespace platform {

namespace {

using translation::Tr;

// What LittleCMS last complained of in a context, in its own words.
void NoteError(cmsContext context, cmsUInt32Number, const char* text)
{
    // The user data is the Handles' lastError string handed over when the context was made.
    if (auto* last = static_cast<QString*>(cmsGetContextUserData(context)))
        *last = QString::fromUtf8(text);
}

// A signature's four letters, as the ICC writes them ("CMYK", "GRAY").
QString SignatureText(cmsUInt32Number sig)
{
    QString text;
    // The first letter sits in the top byte, so shifting from 24 down reads them in order:
    // 0x52474220 gives "RGB " and trimmed() drops the trailing space.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((sig >> shift) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? QChar::fromLatin1(c) : QChar(u'?');
    }
    return text.trimmed();
}

std::uint32_t BigEndian32(const QByteArray& bytes, int at)
{
    // Each byte goes through uint8_t first so that bytes above 0x7F do not sign-extend; callers
    // must have at least at + 4 bytes, which FromBytes ensures by checking for a full header
    // first.
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
           | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

QString WithReason(const QString& what, const QString& lcms)
{
    // An empty complaint means LittleCMS said nothing, so the reason stands alone.
    return lcms.isEmpty() ? what : QStringLiteral("%1 (%2)").arg(what, lcms);
}

// An ICC profile's header is 128 bytes.
constexpr int kHeaderSize = 128;

} // namespace

// The context outlives everything made in it, and holds the text of its last
// complaint.
struct ColourProfile::Handles {
    QString lastError;
    cmsContext context = nullptr;
    cmsHPROFILE profile = nullptr;
    cmsHPROFILE srgb = nullptr;
    cmsHTRANSFORM toSrgb = nullptr;
    // Mutable so that the const FromSrgb can make it on first use.
    mutable cmsHTRANSFORM fromSrgb = nullptr;
    mutable bool fromSrgbTried = false;

    // lastError is declared before context, so it already exists when its address becomes the
    // context's user data.
    Handles() : context(cmsCreateContext(nullptr, &lastError))
    {
        if (context)
            cmsSetLogErrorHandlerTHR(context, NoteError);
    }
    ~Handles()
    {
        // Transforms and profiles go before the context they were made in.
        if (fromSrgb)
            cmsDeleteTransform(fromSrgb);
        if (toSrgb)
            cmsDeleteTransform(toSrgb);
        if (srgb)
            cmsCloseProfile(srgb);
        if (profile)
            cmsCloseProfile(profile);
        if (context)
            cmsDeleteContext(context);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
};

ColourProfile::ColourProfile(std::unique_ptr<Handles> handles, QString description)
    : handles_(std::move(handles)), description_(std::move(description))
{
}

ColourProfile::~ColourProfile() = default;

std::unique_ptr<ColourProfile> ColourProfile::FromBytes(const QByteArray& bytes, QString* why)
{
    auto fail = [why](const QString& reason) -> std::unique_ptr<ColourProfile> {
        if (why)
            *why = reason;
        return nullptr;
    };
    if (bytes.isEmpty())
        return fail(Tr("ColourProfile", "it is empty"));
    if (bytes.size() < kHeaderSize)
        return fail(Tr("ColourProfile", "it is too short to be a colour profile (%1 bytes)").arg(bytes.size()));
    // LittleCMS reads what there is of a profile cut short and skips the
    // parts that are missing: a profile whose end is lost is no profile here.
    const std::uint32_t declared = BigEndian32(bytes, 0);
    // The first four header bytes give the profile's size: 3000 bytes declaring 3144 are refused,
    // while extra bytes past the declared size pass.
    if (declared > std::uint32_t(bytes.size()))
        return fail(Tr("ColourProfile", "it is cut short: %1 of its %2 bytes").arg(bytes.size()).arg(declared));

    auto h = std::make_unique<Handles>();
    if (!h->context)
        return fail(Tr("ColourProfile", "LittleCMS could not start"));
    h->profile = cmsOpenProfileFromMemTHR(h->context, bytes.constData(), cmsUInt32Number(bytes.size()));
    if (!h->profile)
        return fail(WithReason(Tr("ColourProfile", "it is no colour profile"), h->lastError));
    const cmsColorSpaceSignature space = cmsGetColorSpace(h->profile);
    // Only RGB is taken, as both transforms read and write TYPE_RGB_8.
    if (space != cmsSigRgbData)
        return fail(Tr("ColourProfile", "it describes %1 colours, not RGB").arg(SignatureText(space)));
    h->srgb = cmsCreate_sRGBProfileTHR(h->context);
    if (h->srgb)
        h->toSrgb = cmsCreateTransformTHR(h->context, h->profile, TYPE_RGB_8, h->srgb, TYPE_RGB_8,
                                          INTENT_RELATIVE_COLORIMETRIC, 0);
    // A null sRGB profile leaves toSrgb null too, so that failure also ends here.
    if (!h->toSrgb)
        return fail(WithReason(Tr("ColourProfile", "its colours cannot be turned into sRGB"), h->lastError));

    QString description;
    // Called with no buffer, the query returns the description's size in bytes; anything under one
    // wchar_t means there is no text.
    if (const cmsUInt32Number size = cmsGetProfileInfo(h->profile, cmsInfoDescription, "en", "US", nullptr, 0);
        size >= sizeof(wchar_t)) {
        // The extra zeroed wchar_t keeps the text terminated whatever LittleCMS writes.
        std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
        cmsGetProfileInfo(h->profile, cmsInfoDescription, "en", "US", text.data(), size);
        description = QString::fromWCharArray(text.data()).trimmed();
    }
    return std::unique_ptr<ColourProfile>(new ColourProfile(std::move(h), description));
}

namespace {

TColor Through(cmsHTRANSFORM transform, TColor c)
{
    // A null transform, as when making the one from sRGB failed, hands the colour back unchanged.
    if (c == clInvalid || !transform)
        return c;
    const std::array<std::uint8_t, 3> in{GetRValue(c), GetGValue(c), GetBValue(c)};
    std::array<std::uint8_t, 3> out{};
    cmsDoTransform(transform, in.data(), out.data(), 1);
    return RGBColor(out[0], out[1], out[2]);
}

} // namespace

TColor ColourProfile::ToSrgb(TColor stored) const { return Through(handles_->toSrgb, stored); }

TColor ColourProfile::FromSrgb(TColor srgb) const
{
    Handles& h = *handles_;
    // The flag keeps a failed creation from being tried again on every call.
    if (!h.fromSrgbTried) {
        h.fromSrgbTried = true;
        h.fromSrgb = cmsCreateTransformTHR(h.context, h.srgb, TYPE_RGB_8, h.profile, TYPE_RGB_8,
                                           INTENT_RELATIVE_COLORIMETRIC, 0);
    }
    return Through(h.fromSrgb, srgb);
}

} // namespace platform

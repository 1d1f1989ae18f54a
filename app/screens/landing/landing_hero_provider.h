#pragma once
// The landing page's hero picture, "image://landing/hero": the connected-status
// picture with its square night sky faded out round the globe and its glow, so
// that the globe stands on the page's own backdrop in either theme. Read,
// scaled and faded off the UI thread.
#include <QImage>
#include <QQuickImageProvider>

namespace app {

inline constexpr const char* kLandingImageProvider = "landing";

class LandingHeroProvider : public QQuickImageProvider {
public:
    LandingHeroProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// `picture` with its alpha kept inside the disc round the globe, falling to
// nothing at its rim: what the provider draws.
QImage fadedRoundTheGlobe(const QImage& picture);

}  // namespace app

#pragma once
// Window size to lengths, font sizes, icon sizes and insets. Screens state sizes
// for a reference design and pass them through here, so that a layout keeps its
// proportions from a phone-sized window to a wide desktop one.
//
// ResponsiveMetrics is a plain value computed from the window; the free functions
// read the process-wide one that the last initResponsiveMetrics stored.
#include <QtQml/qqmlregistration.h>

#include <QObject>

namespace app {

enum class DeviceType { mobile, tablet, desktop };
enum class ScreenSize { compact, small, medium, large, xlarge, xxlarge };
enum class ScreenOrientation { portrait, landscape };

struct Insets {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool operator==(const Insets&) const = default;
};

struct MetricsInput {
    MetricsInput(double w = 1440, double h = 900, double textScale = 1.0, Insets safe = {})
        : width(w), height(h), textScaleFactor(textScale), safeArea(safe) {}
    double width;
    double height;
    // The user's text size: what the text scaler makes of 1.0.
    double textScaleFactor;
    Insets safeArea;
};

class ResponsiveMetrics {
public:
    explicit ResponsiveMetrics(const MetricsInput& input = {});

    double screenWidth() const { return in_.width; }
    double screenHeight() const { return in_.height; }
    ScreenOrientation orientation() const { return orientation_; }
    double textScaleFactor() const { return in_.textScaleFactor; }
    double verticalSafeInset() const { return in_.safeArea.top + in_.safeArea.bottom; }
    DeviceType deviceType() const { return deviceType_; }
    bool isMobile() const { return deviceType_ == DeviceType::mobile; }
    bool isTablet() const { return deviceType_ == DeviceType::tablet; }
    bool isDesktop() const { return deviceType_ == DeviceType::desktop; }
    ScreenSize screenSize() const { return screenSize_; }
    double widthScale() const { return widthScale_; }
    double heightScale() const { return heightScale_; }
    double layoutScale() const { return layoutScale_; }
    double unit() const { return unit_; }

    double scaledSize(double x) const;
    double scaledFontSize(double x) const;
    double smallFontSize() const { return scaledFontSize(12); }
    double bodyFontSize() const { return scaledFontSize(14); }
    double scaledFontSizeWithTextScale(double x, double maxScale) const;
    double scaledIconSize(double x) const;
    Insets scaledAllInsets(double x) const;
    Insets scaledSymmetricInsets(double horizontal = 0, double vertical = 0) const;
    Insets scaledOnlyInsets(double left = 0, double top = 0, double right = 0, double bottom = 0) const;
    // Without a size: the default gap between page sections.
    double computeSectionGap(double size = -1) const;

private:
    bool mobileLandscape() const { return isMobile() && orientation_ == ScreenOrientation::landscape; }

    MetricsInput in_;
    ScreenOrientation orientation_;
    DeviceType deviceType_;
    ScreenSize screenSize_;
    double widthScale_;
    double heightScale_;
    double layoutScale_;
    double unit_;
};

DeviceType deviceTypeForWidth(double width);
ScreenSize screenSizeForWidth(double width);

// Stores the metrics every scaling function below reads until the next call.
// Before the first call they answer for a 1440 x 900 desktop window.
void initResponsiveMetrics(const MetricsInput& input);
const ResponsiveMetrics& responsiveMetrics();

double scaledSize(double x);
double scaledFontSize(double x);
double smallFontSize();
double bodyFontSize();
double scaledFontSizeWithTextScale(double x, double maxScale);
double scaledIconSize(double x);
Insets scaledAllInsets(double x);
Insets scaledSymmetricInsets(double horizontal = 0, double vertical = 0);
Insets scaledOnlyInsets(double left = 0, double top = 0, double right = 0, double bottom = 0);
double computeSectionGap(double size = -1);

// QML's view of the process-wide metrics (the singleton Metrics of Kestrune.Ui).
// `revision` changes at every initResponsiveMetrics, so bindings that read it
// re-evaluate; the common sizes are properties of their own.
class MetricsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Metrics)
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY metricsChanged)
    Q_PROPERTY(double bodyFontSize READ bodyFontSizeValue NOTIFY metricsChanged)
    Q_PROPERTY(double smallFontSize READ smallFontSizeValue NOTIFY metricsChanged)
    Q_PROPERTY(bool isDesktop READ isDesktop NOTIFY metricsChanged)
    Q_PROPERTY(bool isMobile READ isMobile NOTIFY metricsChanged)
    Q_PROPERTY(bool isTablet READ isTablet NOTIFY metricsChanged)

public:
    explicit MetricsObject(QObject* parent = nullptr);

    int revision() const;
    Q_INVOKABLE double scaledSize(double x) const { return app::scaledSize(x); }
    Q_INVOKABLE double scaledFontSize(double x) const { return app::scaledFontSize(x); }
    Q_INVOKABLE double scaledIconSize(double x) const { return app::scaledIconSize(x); }
    Q_INVOKABLE double computeSectionGap() const { return app::computeSectionGap(); }

signals:
    void metricsChanged();

private:
    double bodyFontSizeValue() const { return app::bodyFontSize(); }
    double smallFontSizeValue() const { return app::smallFontSize(); }
    bool isDesktop() const { return responsiveMetrics().isDesktop(); }
    bool isMobile() const { return responsiveMetrics().isMobile(); }
    bool isTablet() const { return responsiveMetrics().isTablet(); }
};

}  // namespace app

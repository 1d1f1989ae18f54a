#pragma once
// The node picker's rows: the automatic choice, then one row per country in
// the order of the countries' names in the user's language, each with its
// server count, the latency of its best server and whether the usage quota
// still allows it. The picker runs its own reachability test once per opening.
//
//   auto* picker = new app::NodePickerModel(services, dashboardItem, pickerItem, onApply, closeDialog,
//   sheet); picker->build();   // QML reads countryList; taps call chooseAutomatic / chooseCountry
#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/kit/row_list_model.h"
#include "app/screens/dashboard/nodes/node_choice_controller.h"
#include "app/screens/dashboard/nodes/probe_progress.h"
#include "app/vpn/probe/cancel_token.h"
#include "base/json.h"

namespace app {

class NodePickerModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(bool autoSelected READ autoSelected NOTIFY changed)
    Q_PROPERTY(QString autoTitle READ autoTitle NOTIFY changed)
    Q_PROPERTY(QString autoSubtitle READ autoSubtitle NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Rows {country, name, flag, subtitle, selected, restricted, chipSymbol,
    // chipColor, chipText}, in the order of the countries' names.
    Q_PROPERTY(app::kit::RowListModel* countryList READ countryList CONSTANT)

public:
    // The dashboard's applyConfigAndRestart.
    using Apply = std::function<QCoro::Task<void>(ApplyConfigOptions options)>;

    struct Row {
        std::string country;
        std::string name;
        std::string flag;
        std::string subtitle;
        bool selected = false;
        bool restricted = false;
    };

    // `context` is the dashboard's view: it going away ends the picker's work;
    // `view` is the picker's own item (frames and the usage notice), may be null.
    NodePickerModel(DashboardServices services, QObject* context, QObject* view, Apply onApply,
                    std::function<void()> closeDialog, QObject* parent = nullptr);
    ~NodePickerModel() override;

    void dispose();

    Q_INVOKABLE void chooseAutomatic();
    Q_INVOKABLE void chooseCountry(const QString& country);
    QCoro::Task<void> chooseAutomaticNow();
    QCoro::Task<void> chooseCountryNow(std::string country);

    void startCountryLatencyTest(std::vector<base::Json> servers);
    void onCountryProbeResult(const base::Json& server, std::optional<int> latencyMs);

    bool available() const { return available_; }
    bool autoSelected() const { return autoSelected_; }
    QString autoTitle() const { return autoTitle_; }
    QString autoSubtitle() const { return autoSubtitle_; }
    int count() const { return static_cast<int>(rows_.size()); }
    const std::vector<Row>& rows() const { return rows_; }
    bool testStarted() const { return testStarted_; }
    const std::map<std::string, ProbeProgress>& countryProgress() const { return countryProgress_; }
    std::optional<ProbeProgress> progressOf(const std::string& country) const;
    kit::RowListModel* countryList() { return &countryList_; }

public slots:
    // Reads the account anew; the first build that has servers schedules the test.
    void build();

signals:
    void changed();

private:
    bool onScreen() const { return !disposed_ && !context_.isNull(); }
    NodeAccount* account() const { return context_ ? services_.nodeAccount : nullptr; }
    QCoro::Task<void> showUsageLimitNotice();
    void redrawChips();
    void redrawChip(const std::string& country);
    QVariantMap rowMap(const Row& row) const;

    DashboardServices services_;
    QPointer<QObject> context_;
    QPointer<QObject> view_;
    Apply onApply_;
    std::function<void()> closeDialog_;
    bool disposed_ = false;
    QPointer<QObject> watched_;

    bool available_ = false;
    bool autoSelected_ = false;
    QString autoTitle_;
    QString autoSubtitle_;
    std::vector<Row> rows_;
    kit::RowListModel countryList_{QStringLiteral("country")};

    std::map<std::string, ProbeProgress> countryProgress_;
    bool testStarted_ = false;
    bool testScheduled_ = false;
    CancelTokenPtr cancelToken_ = CancelToken::create();
};

}  // namespace app

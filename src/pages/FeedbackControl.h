#pragma once
// The feedback form: a subject, what the user likes and dislikes, a send
// button with a status line, and a button to the store's review page.
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimer;

namespace Ui {
class FeedbackControl;
}

namespace Ruvududor {

class IGetAppDetails;
class NetworkingFeedback;

// Closes a flyout that hosts the form.
class IHideFlyout {
public:
    virtual ~IHideFlyout() = default;
    virtual void DoHideFlyout() = 0;
};

class FeedbackControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Product READ Product WRITE SetProduct)
public:
    // Roaming settings that say where feedback goes; empty means nowhere.
    static inline const QString FEEDBACKADDRESS = QStringLiteral("FeedbackServiceAddress");
    static inline const QString REVIEWADDRESS = QStringLiteral("FeedbackReviewAddress");
    static inline const QString NoServiceText =
        QStringLiteral("Feedback can't be sent: no feedback service address is set.");
    static inline const QString NoReviewText =
        QStringLiteral("The review page can't be opened: no review address is set.");

    explicit FeedbackControl(QWidget* parent = nullptr);
    ~FeedbackControl() override;

    QString Product() const { return product; }
    void SetProduct(const QString& value) { product = value; }

    IGetAppDetails* GetAppDetails = nullptr;
    IHideFlyout* HideFlyout = nullptr;
    NetworkingFeedback* feedback = nullptr;
    bool amSending = false;

    // How often the form looks at the status line while a send is under
    // way, and how long it keeps the send button locked after it moved on.
    int PollIntervalMs = 1000;
    int HoldMs = 4000;

    QLineEdit* uiFeedbackSubject = nullptr;
    QPlainTextEdit* uiFeedbackLike = nullptr;
    QPlainTextEdit* uiFeedbackDislike = nullptr;
    QLabel* uiFeedbackStatus = nullptr;
    QWidget* uiFeedbackSwitcher = nullptr;

    void OnStartFeedback();
    void OnStartReview();
    void OnSendFeedbackButton();

    // The texts a send would carry.
    QString SubjectText() const;
    QString CommentText() const;

signals:
    // The form is free to send again.
    void SendSequenceDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnPoll();
    std::unique_ptr<Ui::FeedbackControl> ui;
    QString product = QStringLiteral("MyProduct");
    QString remembered;
    QTimer* poll = nullptr;
    bool loaded = false;
};

} // namespace Ruvududor

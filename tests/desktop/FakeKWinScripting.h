#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace vorlix::test {

// The two script interfaces KWin has had.
enum class Plasma { k5, k6 };
inline const char* PlasmaName(Plasma plasma) { return plasma == Plasma::k5 ? "Plasma5" : "Plasma6"; }

// A window as Plasma 6 shows it to a script.
class FakeWindow : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString resourceClass MEMBER resourceClass CONSTANT)
  Q_PROPERTY(QString resourceName MEMBER resourceName CONSTANT)
  Q_PROPERTY(QString desktopFileName MEMBER desktopFileName CONSTANT)
  Q_PROPERTY(int pid MEMBER pid CONSTANT)
public:
  QString resourceClass, resourceName, desktopFileName;
  int pid = 0;
};

// A client as Plasma 5 shows it: the names are byte arrays.
class FakeClient : public QObject {
  Q_OBJECT
  Q_PROPERTY(QByteArray resourceClass MEMBER resourceClass CONSTANT)
  Q_PROPERTY(QByteArray resourceName MEMBER resourceName CONSTANT)
  Q_PROPERTY(QByteArray desktopFileName MEMBER desktopFileName CONSTANT)
  Q_PROPERTY(int pid MEMBER pid CONSTANT)
public:
  QByteArray resourceClass, resourceName, desktopFileName;
  int pid = 0;
};

class FakeWorkspace6 : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* activeWindow MEMBER active)
public:
  QObject* active = nullptr;
signals:
  void windowActivated(QObject* window);
};

class FakeWorkspace5 : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* activeClient MEMBER active)
public:
  QObject* active = nullptr;
signals:
  void clientActivated(QObject* client);
};

// One D-Bus call a script made through callDBus.
struct ScriptCall {
  QString service, path, interface, method;
  QVariantList arguments;
  bool allStrings = true; // every argument a JavaScript string
};

// KWin's script globals: `workspace` of either Plasma, and `callDBus`, which hands each call to
// `sink` with the arguments converted as KWin converts them (QJSValue::toVariant).
class FakeKWinScriptEngine : public QObject {
  Q_OBJECT
public:
  FakeKWinScriptEngine(Plasma plasma, std::function<void(const ScriptCall&)> sink)
      : plasma_(plasma), sink_(std::move(sink)) {}

  // Evaluates `text` as KWin does; the error's text when it throws.
  QString Run(const QString& text) {
    // KWin keeps its objects; the engine must not delete them when it ends.
    for (QObject* object : std::initializer_list<QObject*>{this, &workspace6_, &workspace5_})
      QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    QJSValue workspace =
        plasma_ == Plasma::k6 ? engine_.newQObject(&workspace6_) : engine_.newQObject(&workspace5_);
    engine_.globalObject().setProperty(QStringLiteral("workspace"), workspace);
    const QJSValue self = engine_.newQObject(this);
    engine_.globalObject().setProperty(QStringLiteral("callDBus"), self.property(QStringLiteral("callDBus")));
    const QJSValue result = engine_.evaluate(text, QStringLiteral("follow-focus.js"));
    return result.isError() ? result.toString() : QString();
  }

  // Makes `window` (a FakeWindow for Plasma 6, a FakeClient for Plasma 5, or none) the active one,
  // signalled as KWin signals it.
  void Activate(QObject* window) {
    if (plasma_ == Plasma::k6) {
      workspace6_.active = window;
      emit workspace6_.windowActivated(window);
    } else {
      workspace5_.active = window;
      emit workspace5_.clientActivated(window);
    }
  }
  void SetActive(QObject* window) { workspace6_.active = workspace5_.active = window; }

  // A window of this Plasma's kind, owned by the engine.
  QObject* Window(const QString& resourceClass, const QString& resourceName, const QString& desktopFileName,
                  int pid) {
    if (plasma_ == Plasma::k6) {
      auto window = std::make_unique<FakeWindow>();
      window->resourceClass = resourceClass;
      window->resourceName = resourceName;
      window->desktopFileName = desktopFileName;
      window->pid = pid;
      windows_.push_back(std::move(window));
    } else {
      auto client = std::make_unique<FakeClient>();
      client->resourceClass = resourceClass.toUtf8();
      client->resourceName = resourceName.toUtf8();
      client->desktopFileName = desktopFileName.toUtf8();
      client->pid = pid;
      windows_.push_back(std::move(client));
    }
    // Ours to delete, as KWin's windows are KWin's.
    QJSEngine::setObjectOwnership(windows_.back().get(), QJSEngine::CppOwnership);
    return windows_.back().get();
  }

  Q_INVOKABLE void callDBus(const QString& service, const QString& path, const QString& interface,
                            const QString& method, const QJSValue& a1 = QJSValue(),
                            const QJSValue& a2 = QJSValue(), const QJSValue& a3 = QJSValue(),
                            const QJSValue& a4 = QJSValue(), const QJSValue& a5 = QJSValue(),
                            const QJSValue& a6 = QJSValue()) {
    ScriptCall call{service, path, interface, method, {}, true};
    for (const QJSValue* argument : {&a1, &a2, &a3, &a4, &a5, &a6}) {
      if (argument->isUndefined()) continue;
      call.allStrings = call.allStrings && argument->isString();
      call.arguments << argument->toVariant();
    }
    sink_(call);
  }

private:
  Plasma plasma_;
  std::function<void(const ScriptCall&)> sink_;
  QJSEngine engine_;
  FakeWorkspace6 workspace6_;
  FakeWorkspace5 workspace5_;
  std::vector<std::unique_ptr<QObject>> windows_;
};

// KWin's scripting service on a bus: loadScript/unloadScript at /Scripting, each loaded script at
// /Scripting/Script<id> (Plasma 6) or /<id> (Plasma 5), run with the stand-in engine whose calls
// go out on `bus` as KWin's do. Every call is written to `log`.
class FakeScript;

class FakeKWinScripting : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Scripting")
public:
  FakeKWinScripting(Plasma plasma, QDBusConnection bus) : plasma_(plasma), bus_(std::move(bus)) {}

  Plasma plasma_;
  QDBusConnection bus_;
  QStringList log;
  QString scriptText; // as read at run
  std::unique_ptr<FakeKWinScriptEngine> engine;
  int lastId = 0;
  bool refuse = false; // answer loadScript with -1
  // The window in front when the script starts: class, name, desktop file, pid.
  std::optional<std::tuple<QString, QString, QString, int>> activeAtRun;

public slots:
  int loadScript(const QString& filePath, const QString& pluginName);
  bool unloadScript(const QString& pluginName);

public:
  void Run(const QString& path, const QString& filePath);
  QString ScriptPath(int id) const {
    return plasma_ == Plasma::k6 ? QStringLiteral("/Scripting/Script%1").arg(id)
                                 : QStringLiteral("/%1").arg(id);
  }

private:
  std::unique_ptr<FakeScript> script_;
  QString pluginName_;
};

class FakeScript : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.kde.kwin.Script")
public:
  FakeScript(FakeKWinScripting* owner, QString path, QString filePath)
      : owner_(owner), path_(std::move(path)), filePath_(std::move(filePath)) {}
public slots:
  void run() { owner_->Run(path_, filePath_); }

private:
  FakeKWinScripting* owner_;
  QString path_, filePath_;
};

inline int FakeKWinScripting::loadScript(const QString& filePath, const QString& pluginName) {
  log << QStringLiteral("loadScript %1 %2").arg(filePath, pluginName);
  if (refuse || script_) return -1;
  ++lastId;
  script_ = std::make_unique<FakeScript>(this, ScriptPath(lastId), filePath);
  pluginName_ = pluginName;
  bus_.registerObject(ScriptPath(lastId), script_.get(), QDBusConnection::ExportAllSlots);
  return lastId;
}

inline bool FakeKWinScripting::unloadScript(const QString& pluginName) {
  log << QStringLiteral("unloadScript %1").arg(pluginName);
  if (!script_ || pluginName != pluginName_) return false;
  bus_.unregisterObject(ScriptPath(lastId));
  script_.reset();
  engine.reset();
  return true;
}

inline void FakeKWinScripting::Run(const QString& path, const QString& filePath) {
  log << QStringLiteral("run %1").arg(path);
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) return;
  scriptText = QString::fromUtf8(file.readAll());
  engine = std::make_unique<FakeKWinScriptEngine>(plasma_, [this](const ScriptCall& call) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
    message.setArguments(call.arguments);
    bus_.asyncCall(message);
  });
  if (activeAtRun) {
    const auto& [resourceClass, resourceName, desktopFileName, pid] = *activeAtRun;
    engine->SetActive(engine->Window(resourceClass, resourceName, desktopFileName, pid));
  }
  const QString error = engine->Run(scriptText);
  if (!error.isEmpty()) log << QStringLiteral("error %1").arg(error);
}

} // namespace vorlix::test

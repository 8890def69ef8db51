/*
 * Runs database reads and writes as tasks on the one worker thread of a TaskQueue, so they execute
 * one after another in the order they were queued. The constructor queues the opening first and
 * the destructor queues the closing last; calls made between them find the outcome of the opening.
 * Calls with a receiver return at once and have their reply delivered through that receiver's
 * event loop, while calls that return a value block until the worker has produced it. Most work is
 * wrapped in an SQL transaction, and its result counts only after the commit; otherwise the caller
 * gets the default value.
 */
#include "common/db/Controller.h"

#include "common/TaskQueue.h"
#include "common/db/Transaction.h"
#include "db/Database.h"
#include "db/Statements.h"

#include <QDebug>
#include <QMetaObject>
#include <QSqlDatabase>
#include <exception>
#include <future>
#include <mutex>
#include <type_traits>

namespace common::db {

namespace {

// The connection lives as long as a task may still use it: a task that the
// queue reaches after the controller is gone finds no connection and does
// nothing, instead of touching freed state.
struct Connection {
    // Opened, used and removed on the worker thread only, since Qt ties a connection to the thread
    // that created it.
    QSqlDatabase database;
    // Set by the opening task when a damaged file was replaced; empty when nothing was replaced.
    std::optional<Restoration> restoration;
};

} // namespace

// Owns the queue and the connection and offers two ways to run work: enqueue answers later through
// a receiver, syncCall and syncCallWithoutTransaction make the caller wait.
class Controller::Impl {
public:
    // Guards the receiver of one reply operation.
    class Watcher {
    public:
        struct Accessor : std::enable_shared_from_this<Accessor> {
            explicit Accessor(QObject* receiver) : object(receiver) {}
            // One connection per call would otherwise pile up on long-lived receivers.
            ~Accessor() { QObject::disconnect(connection); }

            // Null when there was no receiver or once it is destroyed; after construction, read
            // and cleared only under mutex.
            QObject* object;
            QMetaObject::Connection connection;
            // The worker holds this for the whole task and the destroyed handler takes it too, so
            // a receiver that dies during its task waits in its destructor until the task is done.
            std::mutex mutex;
        };

        explicit Watcher(QObject* receiver) : accessor(std::make_shared<Accessor>(receiver))
        {
            // Without a receiver the work still runs; object stays null, so no reply is posted.
            if (!receiver)
                return;
            // The connection stores the handler for as long as the receiver lives. A strong
            // pointer in it would keep the accessor alive just as long, and the disconnect in its
            // destructor would come too late to stop connections piling up.
            std::weak_ptr<Accessor> weak = accessor->weak_from_this();
            // The direct connection runs the handler inside the receiver's destruction, on the
            // destroying thread. A queued one would be addressed to an object that is already
            // going away and would never clear the pointer.
            accessor->connection = QObject::connect(
                receiver, &QObject::destroyed, receiver,
                [weak] {
                    if (auto locked = weak.lock()) {
                        std::lock_guard lock(locked->mutex);
                        locked->object = nullptr;
                    }
                },
                Qt::DirectConnection);
        }

        std::shared_ptr<Accessor> accessor;
    };

    Impl() = default;

    // Runs work on the worker and hands the result to callback on the receiver's thread. The
    // closure shares the accessor, which therefore outlives this function's local watcher and
    // disconnects itself once the task is destroyed.
    template <typename T>
    void enqueue(QObject* receiver, std::function<T()>&& work, std::function<void(T&&)> callback, T defaultValue)
    {
        Watcher watcher(receiver);
        queue.enqueue(connection, [accessor = watcher.accessor, work = std::move(work), callback = std::move(callback),
                                   defaultValue = std::move(defaultValue)](
                                      const std::shared_ptr<Connection>& owner) mutable {
            // Held until the reply is posted, so the receiver cannot vanish between the check of
            // object and invokeMethod.
            std::lock_guard lock(accessor->mutex);
            T result = runWithSQLTransaction(owner->database, std::move(defaultValue), std::move(work));
            if (accessor->object) {
                // Queued, so the callback runs from the receiver's event loop and not on the
                // worker. If the receiver is destroyed before its loop gets there, Qt discards the
                // pending call.
                QMetaObject::invokeMethod(
                    accessor->object,
                    [result = std::move(result), callback]() mutable { callback(std::move(result)); },
                    Qt::QueuedConnection);
            }
        });
    }

    template <typename T>
    T syncCall(std::function<T()>&& work, T defaultValue)
    {
        return post<T>(std::move(work), std::move(defaultValue), true);
    }

    // type_identity_t keeps the work parameter out of template deduction, so T comes from
    // defaultValue alone: passing a lambda and false gives T = bool. syncCall lacks this, and its
    // callers name T themselves.
    template <typename T>
    T syncCallWithoutTransaction(std::type_identity_t<std::function<T()>>&& work, T defaultValue)
    {
        return post<T>(std::move(work), std::move(defaultValue), false);
    }

    // Returns the value of work only if the commit succeeded. For example, when a delete returns
    // true but its commit fails, the caller gets the default false. The value itself does not
    // steer the commit: a work that returns false is committed as well, and only an exception
    // skips the commit.
    template <typename T>
    static T runWithSQLTransaction(const QSqlDatabase& database, T&& defaultValue, std::function<T()>&& work)
    {
        T result = std::move(defaultValue);
        try {
            SQLTransaction transaction(database);
            // When no transaction could be started, work is not run at all and the default is
            // returned.
            if (transaction.isActive()) {
                T value = work();
                if (transaction.commit())
                    result = std::move(value);
            }
        } catch (const std::exception& e) {
            qWarning().noquote() << QString("Failed to execute SQL transaction: ") + e.what();
        } catch (...) {
            qWarning().noquote() << "Failed to execute SQL transaction: unknown exception";
        }
        return result;
    }

    // Returns whatever work returns; the default is used only when work throws.
    template <typename T>
    static T runWithoutSQLTransaction(T&& defaultValue, std::function<T()>&& work)
    {
        try {
            return work();
        } catch (const std::exception& e) {
            qWarning().noquote() << QString("Failed to execute: ") + e.what();
        } catch (...) {
            qWarning().noquote() << "Failed to execute: unknown exception";
        }
        return defaultValue;
    }

    // Asks the database once and keeps the answer for the controller's lifetime. A read that
    // failed is kept as false too and is not repeated.
    void checkCurrentAppAlreadyLaunched(ApplicationType type)
    {
        if (launchState)
            return;
        const bool found = syncCall<bool>([this, type] { return readApplicationLaunched(db(), type); }, false);
        launchState = std::make_pair(type, found);
    }

    bool updateWithNameAndAppId(FavoriteStatement statement, const QList<QVariant>& names, ApplicationType type)
    {
        // Capturing by reference is possible because the caller stays blocked while the task uses
        // its arguments. The qualified name is needed: inside the class the plain one would find
        // this member instead of the free function.
        return syncCall<bool>([&] { return common::db::updateWithNameAndAppId(db(), statement, names, type); }, false);
    }

    // The connection; only ever called inside a task on the worker.
    const QSqlDatabase& db() const { return connection->database; }

    void open(const QString& databaseFolder, const QString& installationFolder)
    {
        // Opening happens on the worker, so the connection belongs to the thread that runs the
        // later tasks. Being queued first, it is finished before any of them starts.
        queue.enqueue(connection, [databaseFolder, installationFolder](const std::shared_ptr<Connection>& owner) {
            OpenedDatabase opened = getDb(databaseFolder, installationFolder);
            owner->database = opened.database;
            owner->restoration = std::move(opened.restoration);
        });
    }

    void close()
    {
        // The order matters: removeDatabase expects that no QSqlDatabase object still refers to
        // the connection, so the stored one is closed and replaced by an empty one first.
        queue.enqueue(connection, [](const std::shared_ptr<Connection>& owner) {
            owner->database.close();
            owner->database = QSqlDatabase();
            QSqlDatabase::removeDatabase(QSqlDatabase::defaultConnection);
        });
        // Waits for the tasks queued earlier, the closing included, but no longer than the queue's
        // limit of 5000 ms.
        queue.stopQueue();
    }

    // The application type asked about first and whether its launch was on record. Read and
    // written on the calling thread without a lock; tasks do not touch it.
    std::optional<std::pair<ApplicationType, bool>> launchState;
    std::shared_ptr<Connection> connection = std::make_shared<Connection>();
    // Lets the second stage of profiles know that the controller still exists.
    std::shared_ptr<char> alive = std::make_shared<char>();
    // Declared last and so destroyed first: its destructor stops the worker while the connection
    // still exists.
    TaskQueue queue;

private:
    // Blocks the calling thread until the task has delivered its value, so it must not be called
    // from within a task: the one worker would wait for itself. Exceptions thrown by work do not
    // come through the future, because both runners catch them and return the default.
    template <typename T>
    T post(std::function<T()>&& work, T defaultValue, bool withTransaction)
    {
        // Shared with the task: a task that never runs (the queue stopped)
        // breaks the promise instead of leaving the caller waiting forever.
        auto promise = std::make_shared<std::promise<T>>();
        std::future<T> future = promise->get_future();
        queue.enqueue(connection, [promise, work = std::move(work), defaultValue, withTransaction](
                                      const std::shared_ptr<Connection>& owner) mutable {
            promise->set_value(withTransaction
                                   ? runWithSQLTransaction(owner->database, std::move(defaultValue), std::move(work))
                                   : runWithoutSQLTransaction(std::move(defaultValue), std::move(work)));
        });
        try {
            return future.get();
        } catch (const std::future_error&) {
            return defaultValue;
        }
    }
};

namespace {

// Replies that take their value by value get the rvalue form enqueue expects.
std::function<void(bool&&)> byRvalue(std::function<void(bool)>&& reply)
{
    return [reply = std::move(reply)](bool&& value) { reply(value); };
}

std::function<void(std::optional<int>&&)> byRvalue(std::function<void(std::optional<int>)>&& reply)
{
    return [reply = std::move(reply)](std::optional<int>&& value) { reply(std::move(value)); };
}

// An empty optional stands for a read that failed, which a reply can thus tell from a list without
// entries.
template <typename T>
using OptionalList = std::optional<std::vector<T>>;

} // namespace

Controller::Controller(const QString& databaseFolder, const QString& installationFolder)
    : m_impl(std::make_unique<Impl>())
{
    // Returns before the file is opened; whether that worked can be asked with isOpened.
    m_impl->open(databaseFolder, installationFolder);
}

Controller::~Controller()
{
    // From here on the second stage of profiles stops at its check, before it uses the Impl
    // pointer it captured.
    m_impl->alive.reset();
    m_impl->close();
}

void Controller::categories(ApplicationType type, QObject* receiver, ListReply<category::Data>&& reply) const
{
    Impl* impl = m_impl.get();
    // The pattern of the calls with a receiver: work captures the shared connection and copies of
    // its arguments, not impl or references, because this function has returned by the time the
    // worker runs it.
    impl->enqueue<OptionalList<category::Data>>(
        receiver, [c = impl->connection, type] { return readCategories(c->database, type); }, std::move(reply), std::nullopt);
}

void Controller::updateCategory(const category::Data& category, QObject* receiver, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, category] { return updateCategoryRecord(c->database, category); },
        byRvalue(std::move(reply)), false);
}

void Controller::isOpened(QObject* receiver, BoolReply&& reply) const
{
    // Queued behind the opening, so the answer describes its outcome. A closed database gives
    // false either way: as the default if no transaction starts, or from isOpen itself.
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection] { return c->database.isOpen(); }, byRvalue(std::move(reply)), false);
}

void Controller::filters(ApplicationType type, QObject* receiver, ListReply<filter::Info>&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<OptionalList<filter::Info>>(
        receiver, [c = impl->connection, type] { return readFilters(c->database, type); }, std::move(reply), std::nullopt);
}

void Controller::lastEdits(ApplicationType type, QObject* receiver, ListReply<lastEdit::Data>&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<OptionalList<lastEdit::Data>>(
        receiver, [c = impl->connection, type] { return readLastEdits(c->database, type); }, std::move(reply), std::nullopt);
}

void Controller::presets(ApplicationType type, QObject* receiver, ListReply<preset::Data>&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<OptionalList<preset::Data>>(
        receiver, [c = impl->connection, type] { return readPresets(c->database, type); }, std::move(reply), std::nullopt);
}

void Controller::updatePreset(const preset::Data& preset, QObject* receiver, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, preset] { return updatePresetRecord(c->database, preset); }, byRvalue(std::move(reply)),
        false);
}

std::optional<category::Data> Controller::createCategory(ApplicationType type, const QString& name,
                                                         bool isFavorite) const
{
    Impl* impl = m_impl.get();
    // The caller waits for the tasks already in the queue as well as for this one, so a long read
    // queued earlier delays the return.
    return impl->syncCall<std::optional<category::Data>>(
        [&]() -> std::optional<category::Data> { return insertCategory(impl->db(), name, type, isFavorite); },
        std::nullopt);
}

bool Controller::removeCategory(int id) const
{
    Impl* impl = m_impl.get();
    return impl->syncCall<bool>([&] { return deleteCategory(impl->db(), id); }, false);
}

void Controller::addProfile(QObject* receiver, const profile::Data& profile, IdReply&& reply) const
{
    Impl* impl = m_impl.get();
    // An id reaches the reply only after the commit; an insert that was not committed replies with
    // an empty optional.
    impl->enqueue<std::optional<int>>(
        receiver, [c = impl->connection, profile]() -> std::optional<int> { return insertProfile(c->database, profile); },
        byRvalue(std::move(reply)), std::nullopt);
}

void Controller::removeProfile(QObject* receiver, int id, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, id] { return deleteProfile(c->database, id); }, byRvalue(std::move(reply)), false);
}

void Controller::updateProfile(QObject* receiver, const profile::Data& profile, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, profile] { return updateProfileRecord(c->database, profile); }, byRvalue(std::move(reply)),
        false);
}

void Controller::profiles(QObject* receiver, ListReply<profile::Data>&& reply) const
{
    Impl* impl = m_impl.get();
    std::weak_ptr<char> alive = impl->alive;
    // Two tasks in a row: the links are read first, their reply arrives on the receiver's thread,
    // and that reply queues the reading of the profiles. Tasks queued in the meantime run between
    // the two. With a null receiver the first reply is never posted, so the second stage does not
    // start.
    categoriesProfiles(receiver, [impl, alive, receiver, reply = std::move(reply)](
                                     OptionalList<profile::CategoriesProfile>&& links) mutable {
        if (!alive.lock())
            return;
        // Links that could not be read are passed on as an empty optional, which readProfiles
        // receives as it is. The reply is moved out here, so this callback serves for one call
        // only.
        impl->enqueue<OptionalList<profile::Data>>(
            receiver, [c = impl->connection, links = std::move(links)] { return readProfiles(c->database, links); }, std::move(reply),
            std::nullopt);
    });
}

void Controller::categoriesProfiles(QObject* receiver, ListReply<profile::CategoriesProfile>&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<OptionalList<profile::CategoriesProfile>>(
        receiver, [c = impl->connection] { return readCategoriesProfiles(c->database); }, std::move(reply), std::nullopt);
}

void Controller::updateFilter(const filter::Info& filter, QObject* receiver, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, filter] { return updateFilterRecord(c->database, filter); }, byRvalue(std::move(reply)),
        false);
}

std::optional<lastEdit::Data> Controller::createLastEdit(ApplicationType type, QDateTime creationDate,
                                                         const nlohmann::json& dictionary) const
{
    Impl* impl = m_impl.get();
    return impl->syncCall<std::optional<lastEdit::Data>>(
        [&]() -> std::optional<lastEdit::Data> { return insertLastEdit(impl->db(), creationDate, dictionary, type); },
        std::nullopt);
}

void Controller::deleteLastEdit(QObject* receiver, int id, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, id] { return deleteLastEditRecord(c->database, id); }, byRvalue(std::move(reply)), false);
}

std::optional<preset::Data> Controller::addPreset(const preset::Data& preset, ApplicationType type) const
{
    Impl* impl = m_impl.get();
    return impl->syncCall<std::optional<preset::Data>>(
        [&]() -> std::optional<preset::Data> { return insertPreset(impl->db(), preset, type); }, std::nullopt);
}

void Controller::deletePreset(int id, QObject* receiver, BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, id] { return deletePresetRecord(c->database, id); }, byRvalue(std::move(reply)), false);
}

bool Controller::beginTransaction() const
{
    Impl* impl = m_impl.get();
    // Runs without the transaction wrapper, which would end its transaction within the same task,
    // whereas what is opened here has to last until endTransaction.
    return impl->syncCallWithoutTransaction([c = impl->connection] { return openSavepoint(c->database); }, false);
}

std::optional<Restoration> Controller::restoration() const
{
    Impl* impl = m_impl.get();
    // Waits until the opening task, with any replacement of the file, is over. It reads only
    // memory, so it needs no transaction and answers even when the database could not be opened.
    return impl->syncCallWithoutTransaction<std::optional<Restoration>>(
        [c = impl->connection] { return c->restoration; }, std::nullopt);
}

bool Controller::endTransaction(bool commit) const
{
    Impl* impl = m_impl.get();
    return impl->syncCallWithoutTransaction([c = impl->connection, commit] { return closeSavepoint(c->database, commit); }, false);
}

void Controller::updateHiddenForAllCategories(bool hidden, int applicationId, QObject* receiver,
                                              BoolReply&& reply) const
{
    Impl* impl = m_impl.get();
    impl->enqueue<bool>(
        receiver, [c = impl->connection, hidden, applicationId] { return updateHiddenForAll(c->database, hidden, applicationId); },
        byRvalue(std::move(reply)), false);
}

std::set<std::string> Controller::presetNames(ApplicationType type, bool favoritesOnly) const
{
    Impl* impl = m_impl.get();
    // A failed read gives an empty set, which the caller cannot tell from a set without presets.
    return impl->syncCall<std::set<std::string>>(
        [&] { return readPresetNames(impl->db(), type, favoritesOnly); }, {});
}

std::vector<std::pair<std::string, std::string>> Controller::filterNames(ApplicationType type,
                                                                         bool favoritesOnly) const
{
    Impl* impl = m_impl.get();
    return impl->syncCall<std::vector<std::pair<std::string, std::string>>>(
        [&] { return readFilterNames(impl->db(), type, favoritesOnly); }, {});
}

bool Controller::isApplicationLaunched(ApplicationType type) const
{
    if (!m_impl->launchState)
        m_impl->checkCurrentAppAlreadyLaunched(type);
    // The check above always fills launchState, even when its read fails, so the access is valid.
    return m_impl->launchState->second;
}

bool Controller::setApplicationLaunched(ApplicationType type) const
{
    Impl* impl = m_impl.get();
    // Must come before the insert: it fixes the answer as it was before this start. On a first
    // start isApplicationLaunched therefore keeps returning false, although the record has been
    // written by then.
    impl->checkCurrentAppAlreadyLaunched(type);
    const bool written = impl->syncCall<bool>(
        [c = impl->connection, type] { return insertApplicationLaunched(c->database, type); }, false);
    // The start-up goes on without it; what is lost is worth a line.
    if (!written)
        qWarning().noquote() << QStringLiteral("The launch of application %1 was not recorded in LaunchedApplications")
                                    .arg(static_cast<int>(type));
    return written;
}

std::optional<int> Controller::categoryId(ApplicationType type, const QString& name) const
{
    Impl* impl = m_impl.get();
    return impl->syncCall<std::optional<int>>([&] { return readCategoryId(impl->db(), type, name); }, std::nullopt);
}

bool Controller::markPresetFavorite(ApplicationType type, const QList<QVariant>& names) const
{
    return m_impl->updateWithNameAndAppId(FavoriteStatement::Presets, names, type);
}

bool Controller::markFilterFavorite(ApplicationType type, const QList<QVariant>& engineKeys) const
{
    // Differs from markPresetFavorite only in the statement; the engine keys travel in the
    // parameter that is called names there.
    return m_impl->updateWithNameAndAppId(FavoriteStatement::Filters, engineKeys, type);
}

} // namespace common::db

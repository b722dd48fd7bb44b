// The desktop HTTP client: libcurl's multi interface driven by one worker thread.
#include "engine/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <atomic>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// libcurl's global set-up is not reference-counted safely across threads, so it
// runs exactly once, before the first worker starts, and is never torn down.
CURLcode globalInit() {
    // A function-local static is initialised once even when threads race, and later callers get
    // the same stored result, including a failure.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    return result;
}

bool isHeaderNameChar(char c) {
    // RFC 9110 token characters.
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The view's length leaves out the literal's terminating zero, so a '\0' in a name is not
    // found here and is refused.
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Rejects anything that could smuggle a second header or line into the request.
bool validHeader(const std::pair<std::string, std::string>& header) {
    if (header.first.empty()) return false;
    for (char c : header.first)
        if (!isHeaderNameChar(c)) return false;
    for (char c : header.second)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// CURLE_FILESIZE_EXCEEDED arises when the announced length is over the limit. A body that outgrows
// the limit while arriving ends as CURLE_WRITE_ERROR instead, which finish() sorts out before
// calling this.
HttpError classify(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::Refused;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return HttpError::Other;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_USE_SSL_FAILED:
            return HttpError::Tls;
        default:
            return HttpError::Other;
    }
}

// What startPost hands to the worker; start() moves the strings on into a Transfer.
struct Job {
    RequestId id = 0;
    std::string url;
    HttpHeaders headers;
    std::string body;
};

struct Done {
    RequestId id = 0;
    HttpResponse response;
};

// One request in flight; lives on the worker only.
struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    std::string body;  // libcurl reads the POST data from here, so it must outlive the transfer
    std::string received;
    std::size_t cap = 0;
    bool tooLarge = false;

    // The easy handle goes first because it still points at the header list. A handle that was
    // added to the multi handle must be removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Reaching the cap exactly is allowed. With a cap of 1000 and 900 bytes held, a chunk of 200
    // aborts the transfer and none of that chunk is kept.
    if (t->received.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // anything but n makes libcurl abort the transfer
    }
    t->received.append(data, n);
    return n;
}

HttpResponse failure(HttpError error, std::string message) {
    HttpResponse r;
    r.error = error;
    r.message = std::move(message);
    return r;
}

}  // namespace

// State shared by the frame thread and the worker thread. Jobs and cancels go in under the mutex
// and wake the worker; run() swaps them out, drives the transfers and pushes results to `done`,
// which deliverCompletions empties. `transfers` belongs to the worker and `failedEarly` to the
// frame thread, so neither needs the lock.
struct CurlHttpClient::Worker {
    HttpBounds bounds;
    CURLM* multi = nullptr;
    std::thread thread;
    bool running = false;

    std::mutex mutex;  // guards the three queues and `stopping`; never held across a curl call
    std::vector<Job> incoming;
    std::vector<RequestId> cancels;
    std::vector<Done> done;
    bool stopping = false;
    std::atomic<bool> broken{false};   // the worker died; every request fails at once
    std::atomic<bool> anyDone{false};  // lets an idle frame skip the lock altogether

    // Frame thread only: failures found before anything was sent.
    std::vector<Done> failedEarly;

    // Frame thread: queues a job. The worker holds the lock only to swap
    // vectors, so this waits a few instructions at most.
    void submit(Job job) {
        {
            std::lock_guard lock(mutex);
            // runGuarded sets `broken` under this same mutex. A job is therefore either in
            // `incoming` in time to be failed there, or sees the flag and is failed here; none is
            // left waiting.
            if (!broken.load()) {
                incoming.push_back(std::move(job));
            } else {
                done.push_back({job.id, failure(HttpError::Other, "the HTTP worker stopped")});
                anyDone.store(true);
            }
        }
        // Waking after the lock is released keeps the worker from running straight into a held
        // mutex.
        wake();
    }

    void submitCancel(RequestId id) {
        {
            std::lock_guard lock(mutex);
            cancels.push_back(id);
        }
        wake();
    }

    // Worker thread only.
    std::unordered_map<RequestId, std::unique_ptr<Transfer>> transfers;

    // Takes the mutex itself, so it must not be called with the mutex held; runGuarded, which
    // holds it, pushes to `done` directly.
    void complete(RequestId id, HttpResponse response) {
        std::lock_guard lock(mutex);
        done.push_back({id, std::move(response)});
        // Set under the lock, as deliverCompletions clears it under the lock; otherwise a result
        // pushed between its emptying and its clearing could go unnoticed.
        anyDone.store(true);
    }

    void wake() {
        // curl_multi_wakeup may be called from another thread while the worker polls. A wake-up
        // sent before the poll begins is not lost: the next poll returns at once.
        if (multi) curl_multi_wakeup(multi);
    }

    template <class T>
    bool set(CURL* easy, CURLoption option, T value) {
        // curl_easy_setopt is a C variadic function and converts nothing, so the caller must pass
        // the exact type an option expects, hence 1L and the curl_off_t casts.
        return curl_easy_setopt(easy, option, value) == CURLE_OK;
    }

    // Runs on the worker. The unique_ptr owns the transfer until it enters `transfers`, so each
    // early return frees it, after complete() has queued a failure for the frame thread.
    void start(Job& job) {
        auto t = std::make_unique<Transfer>();
        t->id = job.id;
        t->url = std::move(job.url);
        t->body = std::move(job.body);
        t->cap = bounds.maxBodyBytes;
        t->easy = curl_easy_init();
        if (!t->easy) {
            complete(job.id, failure(HttpError::Other, "could not create a transfer"));
            return;
        }
        for (const auto& [name, value] : job.headers) {
            std::string line = name + ": " + value;
            curl_slist* grown = curl_slist_append(t->headers, line.c_str());
            // On failure curl_slist_append returns null and leaves the old list intact, so
            // `t->headers` still holds it for the destructor to free.
            if (!grown) {
                complete(job.id, failure(HttpError::Other, "out of memory for headers"));
                return;
            }
            t->headers = grown;
        }
        // Without this libcurl waits a second for "100 Continue" on larger bodies.
        if (curl_slist* grown = curl_slist_append(t->headers, "Expect:")) t->headers = grown;

        CURL* e = t->easy;
        // The chain stops at the first option that fails. The explicit body size lets a body
        // contain zero bytes, and CURLOPT_PRIVATE is how run() gets from a finished easy handle
        // back to its Transfer. Redirects are left unfollowed so that finish() can report them,
        // and CURLOPT_NOSIGNAL keeps libcurl from using signals in a threaded program.
        bool ok = set(e, CURLOPT_URL, t->url.c_str()) &&
                  set(e, CURLOPT_PROTOCOLS_STR, "http,https") &&
                  set(e, CURLOPT_POST, 1L) &&
                  set(e, CURLOPT_POSTFIELDS, t->body.data()) &&
                  set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size())) &&
                  set(e, CURLOPT_HTTPHEADER, t->headers) &&
                  set(e, CURLOPT_WRITEFUNCTION, &onBody) &&
                  set(e, CURLOPT_WRITEDATA, t.get()) &&
                  set(e, CURLOPT_PRIVATE, t.get()) &&
                  set(e, CURLOPT_NOSIGNAL, 1L) &&
                  set(e, CURLOPT_FOLLOWLOCATION, 0L) &&
                  set(e, CURLOPT_SSL_VERIFYPEER, 1L) &&
                  set(e, CURLOPT_SSL_VERIFYHOST, 2L) &&
                  set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(bounds.connectTimeout.count())) &&
                  set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(bounds.totalTimeout.count())) &&
                  set(e, CURLOPT_LOW_SPEED_LIMIT, bounds.lowSpeedBytesPerSecond) &&
                  set(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(bounds.lowSpeedTime.count())) &&
                  set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bounds.maxBodyBytes)) &&
                  set(e, CURLOPT_USERAGENT, "Quiblo");
        // Shutting down must not wait for a stuck name lookup.
        set(e, CURLOPT_QUICK_EXIT, 1L);
        if (!ok) {
            complete(job.id, failure(HttpError::Other, "could not configure the transfer"));
            return;
        }
        // This only registers the transfer; the network work begins with the next
        // curl_multi_perform in run().
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            complete(job.id, failure(HttpError::Other, "could not start the transfer"));
            return;
        }
        // Entered only after the add succeeded, so each entry is attached to the multi handle, as
        // drop() and the shutdown loop expect. Moving the unique_ptr does not move the Transfer,
        // so the pointers given to libcurl stay valid.
        transfers.emplace(job.id, std::move(t));
    }

    void drop(RequestId id) {
        auto it = transfers.find(id);
        // A cancel can arrive after its transfer has finished, so an unknown id is normal.
        if (it == transfers.end()) return;
        // Detaching must come before the erase, which destroys the easy handle.
        curl_multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    }

    // Turns a finished transfer into a response and releases it; `t` is destroyed by the drop()
    // below.
    void finish(Transfer& t, CURLcode code) {
        HttpResponse r;
        long status = 0;
        // Stays 0 when the transfer failed before any response code arrived.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        r.status = static_cast<int>(status);
        // CURLE_OK means the exchange completed, not that the server agreed: a 404 or 500 also
        // comes this way and keeps its body.
        if (code == CURLE_OK) {
            if (status >= 300 && status < 400) {
                r.error = HttpError::Redirect;
                r.message = "redirect not followed";
            } else {
                r.body = std::move(t.received);
            }
        } else if (code == CURLE_WRITE_ERROR && t.tooLarge) {
            // onBody refused a chunk; the flag tells that apart from other write errors.
            r.error = HttpError::TooLarge;
            r.message = "answer longer than " + std::to_string(bounds.maxBodyBytes) + " bytes";
        } else {
            r.error = classify(code);
            // curl_easy_strerror is a fixed text: it never carries the address.
            r.message = curl_easy_strerror(code);
        }
        // Copied because drop() frees `t`, while complete() still needs the id.
        const RequestId id = t.id;
        drop(id);
        complete(id, std::move(r));
    }

    void run() {
        for (;;) {
            std::vector<Job> jobs;
            std::vector<RequestId> dropped;
            {
                std::lock_guard lock(mutex);
                // Checked before the queues are taken, so jobs still waiting at shutdown are not
                // started.
                if (stopping) break;
                // Swapping with empty local vectors keeps the lock short and leaves the curl calls
                // below outside it.
                jobs.swap(incoming);
                dropped.swap(cancels);
            }
            // Jobs start before cancels are applied, so a request queued and cancelled within one
            // round is found by drop(). In the other order the cancel would find nothing and the
            // request would run on.
            for (Job& job : jobs) start(job);
            for (RequestId id : dropped) drop(id);

            int active = 0;
            curl_multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Read before finish(), because removing the easy handle makes `msg` invalid.
                const CURLcode code = msg->data.result;
                if (t) finish(*t, code);
            }
            // Returns early on socket activity, on libcurl's own timers and on wake().
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // Each handle leaves the multi handle before its Transfer is destroyed; the multi handle
        // itself is freed by the client's destructor after the join.
        for (auto& [id, t] : transfers) curl_multi_remove_handle(multi, t->easy);
        transfers.clear();
    }

    // The thread's entry point. An exception leaving a thread function would end the whole
    // program, so it is caught and turned into failed requests.
    void runGuarded() {
        try {
            run();
            return;
        } catch (const std::exception& e) {
            log(std::string("http: worker stopped: ") + e.what());
        } catch (...) {
            log("http: worker stopped");
        }
        // Nothing may wait for ever on a dead worker: fail what it held.
        std::lock_guard lock(mutex);
        // Set before the lock is released, so a later submit() fails its job instead of queueing
        // it for a loop that has ended.
        broken.store(true);
        for (auto& [id, t] : transfers) {
            curl_multi_remove_handle(multi, t->easy);
            done.push_back({id, failure(HttpError::Other, "the HTTP worker stopped")});
        }
        transfers.clear();
        for (Job& j : incoming) done.push_back({j.id, failure(HttpError::Other, "the HTTP worker stopped")});
        incoming.clear();
        anyDone.store(true);
    }
};

// Does not throw when libcurl or the thread cannot be started: `running` stays false, and
// startPost then answers requests with a failure.
CurlHttpClient::CurlHttpClient(HttpBounds bounds) : bounds_(bounds), worker_(std::make_unique<Worker>()) {
    worker_->bounds = bounds_;
    if (globalInit() != CURLE_OK) {
        log("http: libcurl could not be initialised; requests will fail");
        return;
    }
    worker_->multi = curl_multi_init();
    if (!worker_->multi) {
        log("http: libcurl multi handle unavailable; requests will fail");
        return;
    }
    try {
        // The raw pointer stays valid because the destructor joins the thread before `worker_` is
        // released.
        worker_->thread = std::thread([w = worker_.get()] { w->runGuarded(); });
        worker_->running = true;
    } catch (const std::exception& e) {
        log(std::string("http: worker thread could not start: ") + e.what());
    }
}

// The order matters: set the flag, wake the poll, join, then free the multi handle the worker was
// using. Without the wake-up the join could wait out the poll's 1000 ms. Callbacks still pending
// are not called.
CurlHttpClient::~CurlHttpClient() {
    if (worker_->running) {
        {
            std::lock_guard lock(worker_->mutex);
            worker_->stopping = true;
        }
        worker_->wake();
        worker_->thread.join();
    }
    if (worker_->multi) curl_multi_cleanup(worker_->multi);
}

// Failures found here are queued rather than reported at once, so the caller has the id before its
// handler can run in deliverCompletions.
RequestId CurlHttpClient::startPost(std::string url, HttpHeaders headers, std::string body,
                                    std::function<void(const HttpResponse&)> onDone) {
    const RequestId id = nextId_++;
    try {
        callbacks_[id] = std::move(onDone);
        for (const auto& header : headers) {
            if (!validHeader(header)) {
                worker_->failedEarly.push_back({id, failure(HttpError::Other, "malformed request header")});
                return id;
            }
        }
        if (!worker_->running) {
            worker_->failedEarly.push_back({id, failure(HttpError::Other, "the HTTP client is unavailable")});
            return id;
        }
        worker_->submit({id, std::move(url), std::move(headers), std::move(body)});
    } catch (const std::exception& e) {
        log(std::string("http: could not queue a request: ") + e.what());
        // With the callback gone, the returned id is not pending and its handler will not be
        // called.
        callbacks_.erase(id);
    }
    return id;
}

void CurlHttpClient::cancel(RequestId id) {
    // Erasing the callback is what silences the request: a result already in `done` finds no
    // handler and is skipped. An id already delivered or unknown ends here.
    if (callbacks_.erase(id) == 0) return;
    if (!worker_->running) return;
    worker_->submitCancel(id);
}

// Turns false just before the handler is called, so a handler asking about its own request gets
// false.
bool CurlHttpClient::isPending(RequestId id) const { return callbacks_.count(id) != 0; }

void CurlHttpClient::deliverCompletions() {
    // Taken into a local batch, so a failure queued by a handler that calls startPost waits for
    // the next call instead of changing the list being walked.
    std::vector<Done> batch = std::move(worker_->failedEarly);
    worker_->failedEarly.clear();
    if (worker_->anyDone.load()) {
        // The frame does not wait for the worker. If the lock is taken, `anyDone` stays set and a
        // later call collects the results.
        std::unique_lock lock(worker_->mutex, std::try_to_lock);
        if (lock.owns_lock()) {
            // Worker results after the early failures: both keep their own order.
            for (Done& d : worker_->done) batch.push_back(std::move(d));
            worker_->done.clear();
            worker_->anyDone.store(false);
        }
    }
    if (batch.empty()) return;
    for (Done& d : batch) {
        // Looked up entry by entry, since an earlier handler in the same batch may have cancelled
        // this one.
        auto it = callbacks_.find(d.id);
        if (it == callbacks_.end()) continue;  // cancelled meanwhile
        // Moved out and erased before the call, because the handler may start or cancel requests
        // and so change the map under the iterator.
        auto callback = std::move(it->second);
        callbacks_.erase(it);
        const HttpResponse& r = d.response;
        if (r.error != HttpError::None)
            log("http: request " + std::to_string(d.id) + " failed: " + toString(r.error) +
                (r.message.empty() ? "" : " (" + r.message + ")"));
        else if (r.status >= 400)
            log("http: request " + std::to_string(d.id) + " answered status " + std::to_string(r.status));
        // An empty std::function would throw when called; the request has still been logged and
        // removed.
        if (!callback) continue;
        // One throwing handler must not keep the rest of the batch from being delivered.
        try {
            callback(r);
        } catch (const std::exception& e) {
            log(std::string("http: a completion handler threw: ") + e.what());
        } catch (...) {
            log("http: a completion handler threw");
        }
    }
}

}  // namespace engine

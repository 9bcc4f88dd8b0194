#pragma once
// Every place where Qt calls our code catches what that code throws: a failure that escapes an
// event handler is shown in the application's error box (TApplication::HandleException) and the
// program goes on.
//
// Connecting handlers - use lq::connect instead of QObject::connect; the handler is wrapped:
//     lq::connect(btnDock, &QPushButton::clicked, this, &TfrmMain::btnDockClick);
//     lq::connect(cb, &QComboBox::activated, this, [this] { cbClipboardChange(cb); });
// The handler may take fewer arguments than the signal carries (the leading ones are passed), so
// a handler (QObject *Sender) can be bound to clicked(bool) with lq::bindSender (below).
//
// Calling a handler from a place Qt calls (a virtual event override, a std::function event):
//     void TfrmX::keyPressEvent(QKeyEvent *e) { lq::guarded([&] { ... }); }
// lq::guarded returns true when the call ended normally.
//
// A window's creation handler: lq::guarded([&] { FormCreate(this); }); - a failure ends the
// handler early, is shown, and the constructor goes on, so the window is still created and shown.

#include <QObject>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lq {

// Shows the failure in the application's error box (defined in Application.cpp).
void reportException(std::exception_ptr e) noexcept;

template <typename F>
bool guarded(F &&f) noexcept
{
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

namespace detail {

template <typename F, typename Tuple, std::size_t... I>
void invokeFirst(F &f, Tuple &&t, std::index_sequence<I...>)
{
    std::invoke(f, std::get<I>(std::forward<Tuple>(t))...);
}

// Calls f with the longest prefix of args that it accepts.
template <std::size_t N, typename F, typename Tuple>
void invokePrefix(F &f, Tuple &&t)
{
    if constexpr ([]<std::size_t... I>(std::index_sequence<I...>) {
                      return std::is_invocable_v<F &, std::tuple_element_t<I, std::remove_reference_t<Tuple>>...>;
                  }(std::make_index_sequence<N>{})) {
        invokeFirst(f, std::forward<Tuple>(t), std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "handler cannot be called with the signal's arguments");
        if constexpr (N > 0)
            invokePrefix<N - 1>(f, std::forward<Tuple>(t));
    }
}

} // namespace detail

// Wraps a callable so that it never lets a failure out; extra trailing arguments are dropped.
template <typename F>
auto guard(F f)
{
    return [f = std::move(f)](auto &&...args) mutable {
        guarded([&] {
            auto t = std::forward_as_tuple(std::forward<decltype(args)>(args)...);
            detail::invokePrefix<sizeof...(args)>(f, std::move(t));
        });
    };
}

// Member-function form: receiver->method(prefix of the signal's arguments).
template <typename R, typename M>
requires std::is_member_function_pointer_v<M>
auto guard(R *receiver, M method)
{
    return guard([ receiver, method ]<typename... A>(A && ...args) requires std::is_invocable_v<M, R *, A...> { std::invoke(method, receiver, std::forward<A>(args)...); });
}

template <typename S, typename Signal, typename F>
QMetaObject::Connection connect(const S *sender, Signal signal, const QObject *context, F f)
{
    return QObject::connect(sender, signal, context, guard(std::move(f)));
}

template <typename S, typename Signal, typename R, typename M>
requires std::is_member_function_pointer_v<M> && std::is_base_of_v<QObject, R>
    QMetaObject::Connection connect(const S *sender, Signal signal, R *receiver, M method)
{
    return QObject::connect(sender, signal, receiver, guard(receiver, method));
}

// For handlers of the form (QObject *Sender): binds the sender in.
//     lq::connect(btn, &QAbstractButton::clicked, this, lq::bindSender(btn, this, &TfrmMain::btnDockClick));
template <typename R, typename M>
auto bindSender(QObject *sender, R *receiver, M method)
{
    return [sender, receiver, method] { std::invoke(method, receiver, sender); };
}

} // namespace lq

#pragma once

#include <cstdlib>
#include <memory>

/// Owns a reply of the X server's C binding (xcb), which is freed with free().
template<typename Reply>
using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
XcbReply<Reply> xcbReply(Reply *reply)
{
    return {reply, &std::free};
}

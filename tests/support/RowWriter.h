#pragma once
// A decode's stand-in for tests: says the rows of a picture in a RowFeed `step` at a time on a
// thread of its own, or fails the feed once `failAt` rows are done.

#include "Platform/ImageIO/RowFeed.h"

#include <algorithm>
#include <thread>

class RowWriter
{
public:
    RowWriter(RowFeed& feed, const Picture& picture, int step, int failAt = -1)
        : m_thread([&feed, &picture, step, failAt] {
            feed.begin(picture);
            const int end = failAt >= 0 ? failAt : picture.height;
            for (int done = std::min(step, end);; done = std::min(done + step, end)) {
                feed.advance(done);
                std::this_thread::yield();
                if (done == end)
                    break;
            }
            if (failAt >= 0)
                feed.fail();
        })
    {
    }
    ~RowWriter() { m_thread.join(); }
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

private:
    std::thread m_thread;
};

#pragma once

#include "tests/support/ScriptedAnswerer.h"

#include <QTest>

/**
 * A one-at-a-time dialog destroyed while open gives its flag back: the next one opens
 * without a message. make() gives a new dialog of type D as a std::unique_ptr.
 */
template <class D, class Make> void CheckDestroyedWhileOpenFreesTheFlag(Make make)
{
    CScriptedAnswerer answerer;
    {
        const auto d = make();
        d->show();
        QCOMPARE(D::s_bOpen, 1);
    }
    const auto next = make();
    next->show();
    QVERIFY(next->isVisible());
    QVERIFY(answerer.m_boxes.isEmpty());
    next->reject();
}

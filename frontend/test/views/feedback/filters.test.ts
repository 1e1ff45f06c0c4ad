// The feedback list's filter choices and their order, the filtering itself, and the dates.
import { strict as assert } from 'node:assert';
import { describe, test } from 'node:test';
import type { FeedbackItem } from '../../../src/common/feedbackItem';
import { shownDate } from '../../../src/views/feedback/dates';
import { countText, distinct, keptChoice, matches, priorityChoices, statusChoices } from '../../../src/views/feedback/filters';
import { priorityClass } from '../../../src/views/feedback/badges';

const ANY = { status: '', priority: '', search: '' };

describe('the filter choices', () => {
  test('distinct: trimmed, no empty ones, the first spelling of each regardless of case, sorted', () => {
    assert.deepEqual(distinct([' Inbox', 'planned', 'inbox', '', '  ', undefined, 7, 'Closed', 'Planned']), ['7', 'Closed', 'Inbox', 'planned']);
  });

  test('priorities: unknown ones first, then urgent, high, medium, low; objects give their label', () => {
    const items: FeedbackItem[] = [
      { priority: 'Low' },
      { priority: { label: 'Urgent' } },
      { priority: 'Whenever' },
      { priority: 'high' },
      { priority: 'Asap' },
      { priority: { label: 'LOW' } },
      {},
    ];
    assert.deepEqual(priorityChoices(items), ['Asap', 'Whenever', 'Urgent', 'high', 'Low']);
    assert.deepEqual(priorityChoices([{ priority: 'Low' }, { priority: 'Urgent' }, { priority: 'Whenever' }]), ['Whenever', 'Urgent', 'Low']);
    assert.deepEqual(statusChoices([{ status: 'Inbox' }, { status: 'Closed' }, {}]), ['Closed', 'Inbox']);
  });

  test('a filter keeps its choice only while it is offered', () => {
    assert.equal(keptChoice('High', ['Urgent', 'High']), 'High');
    assert.equal(keptChoice('High', ['Urgent']), '');
  });

  test('priority classes are made of letters, digits and dashes only', () => {
    assert.deepEqual(
      ['Urgent', ' very HIGH ', '', '"><img src=x>'].map(priorityClass),
      ['priority-urgent', 'priority-very-high', 'priority-none', 'priority-img-src-x'],
    );
  });
});

describe('filtering', () => {
  const item: FeedbackItem = {
    displayId: 17,
    subject: 'Cancel order does nothing',
    description: 'When I press Cancel',
    status: 'Inbox',
    priority: { label: 'High' },
    page: 'Sales.Order_NewEdit',
    pageName: 'Edit order',
    submitterDisplayName: 'Mila de Vries',
    submitterEmail: 'mila@example.com',
    issueType: 'Bug',
  };

  test('status and priority without regard to case; every search word somewhere in the searched fields', () => {
    const cases: [Partial<typeof ANY>, boolean][] = [
      [{}, true],
      [{ status: 'inbox' }, true],
      [{ status: 'Closed' }, false],
      [{ priority: 'HIGH' }, true],
      [{ priority: 'Low' }, false],
      [{ search: '  CANCEL   mila ' }, true],
      [{ search: '17 edit' }, true],
      [{ search: 'example.com order_newedit' }, true],
      [{ search: 'cancel bug' }, false],
      [{ search: 'cancel', status: 'Closed' }, false],
    ];
    for (const [filters, expected] of cases) assert.equal(matches(item, { ...ANY, ...filters }), expected, JSON.stringify(filters));
  });

  test('the count', () => {
    assert.equal(countText(3, 3), '3 items');
    assert.equal(countText(1, 3), '1 of 3 items');
  });
});

describe('dates', () => {
  test('ISO dates in the medium style of the locale; other texts as they are; nothing for none', () => {
    assert.equal(shownDate('2025-05-12T09:14:00Z', 'en-US'), 'May 12, 2025');
    assert.equal(shownDate('2025-05-12', 'en-US'), 'May 12, 2025', 'a date without time is that day everywhere');
    assert.equal(shownDate('2025-05-12T09:14:00Z', 'de-DE'), '12.05.2025');
    assert.equal(shownDate('last Tuesday', 'en-US'), 'last Tuesday');
    assert.equal(shownDate('Bug 5', 'en-US'), 'Bug 5');
    assert.equal(shownDate('2025-13-45', 'en-US'), '2025-13-45');
    assert.equal(shownDate(undefined), '');
    assert.equal(shownDate(''), '');
  });
});

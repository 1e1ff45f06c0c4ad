// Dates of the feedback as the user reads them: the medium date style of the user's locale. The
// Portal writes ISO 8601 texts; anything else is shown as it came, since the browser's date
// parser would read a date into many a text that is none.

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;
const ISO_DATE_TIME = /^\d{4}-\d{2}-\d{2}[T ]\d{2}:\d{2}(:\d{2}(\.\d+)?)?(Z|[+-]\d{2}:?\d{2})?$/i;

const formats = new Map<string, Intl.DateTimeFormat>();

function format(locale: string | undefined, utc: boolean): Intl.DateTimeFormat {
  const key = `${locale ?? ''}|${utc}`;
  let made = formats.get(key);
  if (!made) {
    made = new Intl.DateTimeFormat(locale, { dateStyle: 'medium', ...(utc ? { timeZone: 'UTC' } : {}) });
    formats.set(key, made);
  }
  return made;
}

/** The date in the medium style, the text itself when it is no date, "" for none. */
export function shownDate(value: unknown, locale?: string): string {
  if (typeof value !== 'string') return '';
  const text = value.trim();
  // A date without a time means that day wherever the user is, not midnight in London.
  const dateOnly = ISO_DATE.test(text);
  if (!dateOnly && !ISO_DATE_TIME.test(text)) return text;
  const date = new Date(dateOnly ? `${text}T00:00:00Z` : text.replace(' ', 'T'));
  return Number.isNaN(date.getTime()) ? text : format(locale, dateOnly).format(date);
}

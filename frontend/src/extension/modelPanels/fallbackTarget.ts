// What a panel that shows one document at a time should show, and what it showed last: when a
// new target cannot be read, the panel goes back to the last one, so that Refresh shows that
// again while the error stays in view.
import { isErrorRecord, type ErrorRecord } from '../qapRunner';

export class FallbackTarget<T> {
  shown: T | undefined;

  constructor(public current: T) {}

  async read<A>(query: (target: T) => Promise<A | ErrorRecord>): Promise<A | ErrorRecord> {
    const requested = this.current;
    const answer = await query(requested);
    if (!isErrorRecord(answer)) this.shown = requested;
    else if (this.current === requested && this.shown !== undefined) this.current = this.shown;
    return answer;
  }
}

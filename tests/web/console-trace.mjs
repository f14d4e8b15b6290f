// The page's console as the test reads it: every line kept (for the artifacts), the `trace <json>` lines
// parsed into events, errors collected, and waits for an event or a line that may not have come yet.

export class ConsoleTrace {
    constructor(page) {
        this.lines = [];     // every console line and page error, in order, as text
        this.events = [];    // parsed trace events, each with `seq`, its index in this list
        this.errors = [];    // console.error lines, uncaught page errors, error-level log events
        this.badTraceLines = [];
        this.crashes = [];   // uncaught page errors: after one the game has stopped
        this.waiters = new Set();
        this.started = Date.now();
        page.on('console', (message) => {
            const where = message.location() && message.location().url;
            // The browser asks for a site icon on its own; the page has none to give.
            if (message.type() === 'error' && where && where.endsWith('/favicon.ico')) return;
            const text = message.text();
            const source = message.type() === 'error' && where && text.startsWith('Failed to load resource')
                ? ` (${where})` : '';
            this.take(message.type(), text + source);
        });
        page.on('pageerror', (error) => this.take('pageerror', String(error && error.stack ? error.stack : error)));
    }

    take(type, text) {
        const stamp = ((Date.now() - this.started) / 1000).toFixed(2);
        this.lines.push(`${stamp} [${type}] ${text}`);
        if (type === 'error' || type === 'pageerror') this.errors.push(`[${type}] ${text}`);
        if (type === 'pageerror') this.crashes.push(text);
        if (text.startsWith('trace ')) {
            try {
                const event = JSON.parse(text.slice(6));
                event.seq = this.events.length;
                event.wall = Date.now() - this.started;
                event.line = this.lines.length - 1;
                this.events.push(event);
                if (event.event === 'log' && event.level === 'error') this.errors.push(`[log] ${event.message}`);
            } catch (e) {
                this.badTraceLines.push(text);
            }
        }
        for (const waiter of [...this.waiters]) waiter();
    }

    // The index the next event will have; waits from here on see only what comes after.
    mark() {
        return this.events.length;
    }

    // The events from index `from` on that match `test`.
    select(test, from = 0) {
        return this.events.slice(from).filter(test);
    }

    // The first event from index `from` on that matches `test`; rejects after `timeoutMs` naming `what`.
    waitForEvent(what, test, { from = 0, timeoutMs = 60000 } = {}) {
        return this.waitFor(what, timeoutMs, () => this.events.slice(from).find(test));
    }

    // The first console line from index `from` on that equals `text` or satisfies it as a function.
    waitForLine(what, text, { from = 0, timeoutMs = 60000 } = {}) {
        const test = typeof text === 'function' ? text : (line) => line === text;
        return this.waitFor(what, timeoutMs, () =>
            this.lines.slice(from).find((line) => test(line.replace(/^\S+ \[\w+\] /, ''))));
    }

    lineMark() {
        return this.lines.length;
    }

    // Waits end early when the page has thrown: nothing more will come.
    waitFor(what, timeoutMs, find) {
        const found = find();
        if (found !== undefined) return Promise.resolve(found);
        const crashesBefore = this.crashes.length;
        return new Promise((resolve, reject) => {
            const waiter = () => {
                const hit = find();
                if (hit === undefined && this.crashes.length === crashesBefore) return;
                clearTimeout(timer);
                this.waiters.delete(waiter);
                if (hit !== undefined) resolve(hit);
                else reject(new Error(`the page threw while waiting for ${what}: ` +
                                      this.crashes[crashesBefore].split('\n').slice(0, 3).join(' / ')));
            };
            const timer = setTimeout(() => {
                this.waiters.delete(waiter);
                reject(new Error(`timed out after ${timeoutMs / 1000} s waiting for ${what}; last events:\n  ` +
                                 this.events.slice(-8).map((e) => JSON.stringify(e)).join('\n  ')));
            }, timeoutMs);
            this.waiters.add(waiter);
        });
    }
}

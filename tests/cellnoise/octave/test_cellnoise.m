% End-to-end tests of the cellnoise module as Octave loads it: golden values
% to the bit, argument checking and its messages, output shapes and paging,
% and the samples that find no feature point.
%
% Run as a script in its own octave-cli process with the module on the path;
% it stops at the first failure with exit code 1 and ends with exit code 0.
1;

function fail(varargin)
  fprintf(2, 'FAIL: %s\n', sprintf(varargin{:}));
  exit(1);
end

function b = bits(x)
  b = typecast(double(x(:)), 'uint64');
end

function check_bits(what, actual, expected)
  if ~isequal(size(actual), size(expected))
    fail('%s: size [%s], expected [%s]', what, num2str(size(actual)), num2str(size(expected)));
  end
  if ~isreal(actual) || ~isa(actual, 'double')
    fail('%s: not a real double array', what);
  end
  differ = find(bits(actual) ~= bits(expected), 1);
  if ~isempty(differ)
    fail('%s: element %d is %.17g (%s), expected %.17g (%s)', what, differ, ...
         actual(differ), num2hex(actual(differ)), expected(differ), num2hex(expected(differ)));
  end
end

% All five outputs of cellnoise for the given arguments.
function out = cellnoise5(varargin)
  out = cell(1, 5);
  [out{:}] = cellnoise(varargin{:});
end

function check_outputs(what, actual, expected)
  names = {'distances', 'ids', 'offset x', 'offset y', 'offset z'};
  for j = 1:numel(actual)
    check_bits(sprintf('%s, %s', what, names{j}), actual{j}, expected{j});
  end
end

% The message of calling cellnoise with `outputs` outputs, or '' if it succeeds.
function message = error_of(outputs, args)
  message = '';
  out = cell(1, outputs);
  try
    if outputs == 0
      cellnoise(args{:});
    else
      [out{:}] = cellnoise(args{:});
    end
  catch err
    message = err.message;
  end
end

function check_error(what, outputs, args, expected)
  message = error_of(outputs, args);
  if isempty(message)
    fail('%s: no error, expected "%s"', what, expected);
  end
  % Octave puts "cellnoise: " in front of the module's text, as the MEX
  % interface does and so does the oct-file's host layer.
  if ~strcmp(message, ['cellnoise: ' expected])
    fail('%s: error "%s", expected "cellnoise: %s"', what, message, expected);
  end
end

function check_unfilled(what, out)
  % sqrt(999999.9) * (1 / 0.39815), the distance of an entry no point filled
  far = hex2num('40A39F3B71636F8F');
  check_bits([what ', distances'], out{1}, repmat(far, size(out{1})));
  check_bits([what ', ids'], out{2}, zeros(size(out{2})));
  for j = 3:5
    if ~all(isnan(out{j}(:)))
      fail('%s: offset component %d is not NaN', what, j - 2);
    end
  end
end

function check_filled(what, out)
  d = out{1};
  if ~all(isfinite(d(:))) || any(d(:) >= 2511)
    fail('%s: a distance is not that of a feature point', what);
  end
  steps = diff(d, 1, 3);
  if any(steps(:) < 0)
    fail('%s: distances decrease with the level', what);
  end
  for j = 3:5
    if ~all(isfinite(out{j}(:)))
      fail('%s: offset component %d is not finite', what, j - 2);
    end
  end
end

%% A spot check of the module as Octave builds it (the full table of known
%% values is the kernel's C++ test): distances, ids and the nearest offset
out = cellnoise5(5, 0, 0, 0);
check_bits('sample (0, 0, 0), distances', out{1}, reshape([0.6480158862339243 ...
           1.1834939895428926 1.4138638387560707 1.5479147412868821 1.559864131492893], 1, 1, 5));
check_bits('sample (0, 0, 0), ids', out{2}, ...
           reshape([779667506 2226598506 3711896046 372865459 3072618700], 1, 1, 5));
check_bits('sample (0, 0, 0), nearest offset', [out{3}(1) out{4}(1) out{5}(1)], ...
           [-0.17263397601792504 -0.11249499500282487 -0.6143834106118875]);

%% Samples that must give the same bits as another sample
same_as = {
  % sample                 same as
  [-0 -0 -0],              [0 0 0]
  [-1e-20 0 0],            [0 0 0]   % home cube -1 with fraction 1 on that axis
  [0 -1e-20 0],            [0 0 0]
  [0 0 -1e-20],            [0 0 0]
};
for c = 1:rows(same_as)
  [p, q] = same_as{c, :};
  what = sprintf('sample (%g, %g, %g) against (%g, %g, %g)', p, q);
  check_outputs(what, cellnoise5(5, p(1), p(2), p(3)), cellnoise5(5, q(1), q(2), q(3)));
end

%% Argument counts, levels and coordinate checks, first failure wins
check_error('no input', 0, {}, 'Too few input arguments.');
cases = {
  % outputs  inputs                                  message
  1, {1},                                       'Too few input arguments.'
  6, {1},                                       'Too few input arguments.'
  1, {1, 0, 0, 0, 0},                           'Too many input arguments.'
  6, {1, 0, 0, 0, 0},                           'Too many input arguments.'
  6, {1, 0},                                    'Too many output arguments.'
  6, {single(1), 0},                            'Too many output arguments.'
  % input 1 shape and levels
  1, {[1 2], 0},                                'Input 1 must be a noncomplex scalar double.'
  1, {[1; 2], 0},                               'Input 1 must be a noncomplex scalar double.'
  1, {[], 0},                                   'Input 1 must be a noncomplex scalar double.'
  1, {ones(1, 1, 2), 0},                        'Input 1 must be a noncomplex scalar double.'
  1, {sparse(1), 0},                            'Input 1 must be a noncomplex scalar double.'
  1, {0.5, 0},                                  'The number of levels must be > 0'
  1, {0, 0},                                    'The number of levels must be > 0'
  1, {-0.5, 0},                                 'The number of levels must be > 0'
  1, {-3, 0},                                   'The number of levels must be > 0'
  1, {NaN, 0},                                  'The number of levels must be > 0'
  1, {-Inf, 0},                                 'The number of levels must be > 0'
  1, {Inf, 0},                                  'The number of levels must be > 0'
  1, {2147483648, 0},                           'The number of levels must be > 0'
  1, {-2147483649, 0},                          'The number of levels must be > 0'
  1, {1e300, 0},                                'The number of levels must be > 0'
  1, {6, 0},                                    'The maximum number of levels is 5'
  1, {6.5, 0},                                  'The maximum number of levels is 5'
  1, {2147483647, 0},                           'The maximum number of levels is 5'
  1, {2147483647.5, 0},                         'The maximum number of levels is 5'
  % the levels are checked before any coordinate
  1, {0, single(0)},                            'The number of levels must be > 0'
  1, {6, 0, single(0)},                         'The maximum number of levels is 5'
  % input 2
  1, {1, sparse(1)},                            'Input 2 must be a full double array, not sparse.'
  1, {1, sparse([1 0; 0 1])},                   'Input 2 must be a full double array, not sparse.'
  1, {1, sparse(1i)},                           'Input 2 must be a noncomplex double array.'
  1, {1, sparse(true)},                         'Input 2 must be a noncomplex double array.'
  1, {1, zeros(2^31, 0)},                       'Input 2 has too many elements.'
  1, {1, zeros(0, 2^31)},                       'Input 2 has too many elements.'
  1, {1, zeros(2^31, 0, 'single')},             'Input 2 must be a noncomplex double array.'
  1, {1, zeros(2^31, 0), single(0)},            'Input 2 has too many elements.'
  1, {1, single(0), single(0)},                 'Input 2 must be a noncomplex double array.'
  % input 3
  1, {1, [1 2 3 4], [1; 2; 3; 4]},              'Input 3 must be the same size as input 2.'
  1, {1, ones(2), 1},                           'Input 3 must be the same size as input 2.'
  1, {1, ones(2, 3), ones(4, 3)},               'Input 3 must be the same size as input 2.'
  1, {1, ones(2, 3), ones(2, 4)},               'Input 3 must be the same size as input 2.'
  1, {1, 1, []},                                'Input 3 must be the same size as input 2.'
  1, {1, zeros(0, 3), zeros(3, 0)},             'Input 3 must be the same size as input 2.'
  1, {1, ones(2, 3, 4), ones(2, 3)},            'Input 3 must be the same size as input 2.'
  1, {1, 1, sparse(1)},                         'Input 3 must be a full double array, not sparse.'
  1, {1, 1, sparse([1 2])},                     'Input 3 must be a full double array, not sparse.'
  1, {1, 1, sparse(1i)},                        'Input 3 must be a noncomplex double array.'
  1, {1, ones(2), single(1)},                   'Input 3 must be a noncomplex double array.'
  1, {1, 0, single(0), single(0)},              'Input 3 must be a noncomplex double array.'
  1, {1, 0, [1 2], single(0)},                  'Input 3 must be the same size as input 2.'
  % input 4, compared with input 2
  1, {1, [1 2 3 4], [1 2 3 4], [1; 2; 3; 4]},   'Input 4 must be the same size as input 2.'
  1, {1, ones(2), ones(2), 1},                  'Input 4 must be the same size as input 2.'
  1, {1, ones(2, 3), ones(2, 3), ones(4, 3)},   'Input 4 must be the same size as input 2.'
  1, {1, ones(2, 3), ones(2, 3), ones(2, 4)},   'Input 4 must be the same size as input 2.'
  1, {1, 0, 0, [1 2]},                          'Input 4 must be the same size as input 2.'
  1, {1, 1, 1, sparse(1)},                      'Input 4 must be a full double array, not sparse.'
  1, {1, 1, 1, sparse([1 2])},                  'Input 4 must be a full double array, not sparse.'
  1, {1, 1, 1, sparse(1i)},                     'Input 4 must be a noncomplex double array.'
  1, {1, ones(2), ones(2), single(1)},          'Input 4 must be a noncomplex double array.'
};
for c = 1:rows(cases)
  [outputs, args, message] = cases{c, :};
  check_error(sprintf('case %d (%d outputs, %d inputs)', c, outputs, numel(args)), ...
              outputs, args, message);
end

%% Values of the wrong class at each position
wrong_class = {
  single(0.5),      'single'
  int32(1),         'int32'
  uint8(1),         'uint8'
  true,             'logical'
  'a',              'char'
  complex(0.5, 1),  'complex'
  complex(1, 0),    'complex with zero imaginary part'
  {1},              'cell'
};
class_messages = {
  'Input 1 must be a noncomplex scalar double.'
  'Input 2 must be a noncomplex double array.'
  'Input 3 must be a noncomplex double array.'
  'Input 4 must be a noncomplex double array.'
};
for position = 1:4
  for v = 1:rows(wrong_class)
    args = {1, 0.5, 0.5, 0.5};
    args{position} = wrong_class{v, 1};
    check_error(sprintf('%s as input %d', wrong_class{v, 2}, position), 1, args, ...
                class_messages{position});
  end
end

%% Levels: truncated toward zero
accepted_levels = {
  % levels  pages
  1,        1
  1.5,      1
  2.9,      2
  4.0000001, 4
  5,        5
  5.99,     5
};
X = [0 0.75; -2.5 40];
for c = 1:rows(accepted_levels)
  [levels, pages] = accepted_levels{c, :};
  check_outputs(sprintf('levels %g', levels), cellnoise5(levels, X, X'), cellnoise5(pages, X, X'));
  d = cellnoise(levels, X, X');
  if size(d, 3) ~= pages
    fail('levels %g: %d pages, expected %d', levels, size(d, 3), pages);
  end
end

%% Output shapes: rows x columns x levels, trailing dimensions folded
shapes = {
  % input 2 size   levels   output size
  [2 3 4],         2,       [2 12 2]
  [0 0],           3,       [0 0 3]
  [0 3],           2,       [0 3 2]
  [3 0],           5,       [3 0 5]
  [0 3 4],         4,       [0 12 4]
  [1 1],           4,       [1 1 4]
  [4 1],           2,       [4 1 2]
  [2147483647 0],  5,       [2147483647 0 5]
};
for c = 1:rows(shapes)
  [input_size, levels, output_size] = shapes{c, :};
  X = reshape(mod((1:prod(input_size)) * 0.37, 5), input_size);
  out = cellnoise5(levels, X, X, X);
  for j = 1:5
    got = [size(out{j}, 1) size(out{j}, 2) size(out{j}, 3)];
    if ~isequal(got, output_size) || ~isa(out{j}, 'double') || ~isreal(out{j})
      fail('input 2 of size [%s], levels %d: output %d is a %s of size [%s], expected [%s]', ...
           num2str(input_size), levels, j, class(out{j}), num2str(size(out{j})), num2str(output_size));
    end
  end
end

% A 2x3x4 input 2 is the same size as a 2x12 input 3; samples follow the
% linear order.
X = reshape(linspace(-3, 5, 24), [2 3 4]);
Y = reshape(linspace(7, -1, 24), [2 12]);
Z = reshape(linspace(0.1, 2.5, 24), [2 3 4]);
folded = cellnoise5(2, X, Y, Z);
flat = cellnoise5(2, X(:)', Y(:)', Z(:)');
for j = 1:5
  check_bits(sprintf('2x3x4 samples, output %d', j), folded{j}(:), flat{j}(:));
end

%% Paging: sample i's k-th level at i + k * count
P = [0 0 0; 1 2 3; -1 -2 -3; 0.25 -7.5 3.125];
out = cellnoise5(3, P(:, 1)', P(:, 2)', P(:, 3)');
for i = 1:4
  single_sample = cellnoise5(3, P(i, 1), P(i, 2), P(i, 3));
  for j = 1:5
    check_bits(sprintf('page layout, sample %d, output %d', i, j), ...
               out{j}(i + [0 4 8]), single_sample{j}(:)');
  end
end

%% Fewer levels report the first entries of five levels
[X, Y] = meshgrid(linspace(-6, 6, 9), linspace(-4, 9, 7));
Z = X .* 0.3 - Y;
five = cellnoise5(5, X, Y, Z);
for levels = 1:4
  fewer = cellnoise5(levels, X, Y, Z);
  for j = 1:5
    check_bits(sprintf('levels %d against levels 5, output %d', levels, j), ...
               fewer{j}, five{j}(:, :, 1:levels));
  end
end

%% Absent coordinates are 0
X = [0.5 -1.25 3; 8 1e-3 -40];
Y = [2 0 -0.5; 1 7.75 2];
check_outputs('X alone', cellnoise5(4, X), cellnoise5(4, X, zeros(2, 3), zeros(2, 3)));
check_outputs('X and Y', cellnoise5(4, X, Y), cellnoise5(4, X, Y, zeros(2, 3)));

%% No output asked for: output 1 is still returned
clear ans;
cellnoise(3, [0 1], [0 2], [0 3]);
if ~exist('ans', 'var')
  fail('a call that asks for no output returned nothing');
end
check_bits('no output asked for', ans, cellnoise(3, [0 1], [0 2], [0 3]));
cellnoise(1, 0);
check_bits('cellnoise(1, 0) as an expression', ans, 0.6480158862339243);

%% Many samples: ids are exact non-negative doubles, lists are consistent
[X, Y, Z] = meshgrid(linspace(-20, 20, 23), linspace(-3.3, 11, 19), [-1e3 -0.7 0 2.2 1e6]);
out = cellnoise5(5, X, Y, Z);
ids = out{2};
if any(ids(:) < 0 | ids(:) > 4294967295 | ids(:) ~= fix(ids(:)))
  fail('ids are not exact integers from 0 to 4294967295');
end
if ~any(ids(:) > 2147483647)
  fail('no id of 2^31 or more among %d ids', numel(ids));
end
check_filled('grid of samples', out);
% The offset belongs to the same point as the distance: its length agrees to
% rounding (the two are rounded along different paths).
lengths = sqrt(out{3} .^ 2 + out{4} .^ 2 + out{5} .^ 2);
if any(abs(lengths(:) - out{1}(:)) > 1e-12 * out{1}(:))
  fail('an offset''s length differs from its distance');
end
% A point's position (sample plus offset) follows from its id.
positions = [repmat(X(:), 5, 1) + out{3}(:), repmat(Y(:), 5, 1) + out{4}(:), ...
             repmat(Z(:), 5, 1) + out{5}(:)];
[~, first, which_id] = unique(ids(:));
gap = abs(positions - positions(first(which_id), :));
if any(gap(:) > 1e-9 * max(1, abs(positions(:))))
  fail('one id at two positions');
end

%% The same bits on every call; inputs are left as they were
X_before = bits(X);
again = cellnoise5(5, X, Y, Z);
check_outputs('repeated call', again, out);
check_bits('distances with one output against five', cellnoise(5, X, Y, Z), out{1});
if ~isequal(bits(X), X_before)
  fail('the call changed its input');
end

%% Samples without a feature point: non-finite or beyond the 32-bit cubes
k_density = hex2num('3FD97B4A2339C0EC');   % 0.39815
% The last input coordinates whose scaled values lie within [-2^31, 2^31).
upper_edge = 2^31 / k_density;
while k_density * upper_edge >= 2^31, upper_edge = upper_edge - eps(upper_edge); end
while k_density * (upper_edge + eps(upper_edge)) < 2^31, upper_edge = upper_edge + eps(upper_edge); end
lower_edge = -2^31 / k_density;
while k_density * lower_edge < -2^31, lower_edge = lower_edge + eps(lower_edge); end
while k_density * (lower_edge - eps(lower_edge)) >= -2^31, lower_edge = lower_edge - eps(lower_edge); end
beyond_upper = upper_edge + eps(upper_edge);
beyond_lower = lower_edge - eps(lower_edge);

unfilled = {
  [NaN 0 0], [0 NaN 0], [0 0 NaN], [Inf 0 0], [-Inf 0 0], [0 Inf 0], [0 0 -Inf], ...
  [1e10 0 0], [0 -1e10 0], [0 0 1e300], [beyond_upper 0 0], [0 beyond_upper 0], ...
  [0 0 beyond_lower], [beyond_lower 0 0]
};
for c = 1:numel(unfilled)
  p = unfilled{c};
  for levels = [1 5]
    what = sprintf('sample (%.17g, %.17g, %.17g), levels %d', p, levels);
    check_unfilled(what, cellnoise5(levels, p(1), p(2), p(3)));
  end
end
filled = {[upper_edge 0 0], [0 upper_edge 0], [0 0 upper_edge], [lower_edge 0 0], ...
          [0 lower_edge 0], [0 0 lower_edge], [upper_edge lower_edge upper_edge]};
for c = 1:numel(filled)
  p = filled{c};
  check_filled(sprintf('sample (%.17g, %.17g, %.17g)', p), cellnoise5(5, p(1), p(2), p(3)));
end

% One sample without a point leaves its neighbours in the array untouched.
X = [0 NaN 1; Inf 1 -1];
Y = [0 2 2; 0 1e10 -2];
Z = [0 1 3; 0 -Inf -3];
out = cellnoise5(2, X, Y, Z);
for i = 1:numel(X)
  single_sample = cellnoise5(2, X(i), Y(i), Z(i));
  for j = 1:5
    check_bits(sprintf('mixed samples, sample %d, output %d', i, j), ...
               out{j}(i + [0 6]), single_sample{j}(:)');
  end
end
check_unfilled('mixed samples, unfilled ones', ...
               cellfun(@(o) o([2 3 4 8 9 10]), out, 'UniformOutput', false));

printf('test_cellnoise: all checks passed\n');
exit(0);

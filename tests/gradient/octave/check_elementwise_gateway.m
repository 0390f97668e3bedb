function check_elementwise_gateway(name)
% CHECK_ELEMENTWISE_GATEWAY  Checks shared by the element-wise noise modules.
%   CHECK_ELEMENTWISE_GATEWAY(NAME) calls the module NAME ('gradnoise' or
%   'simplex') with bad arguments and checks each refusal's message, then
%   checks the output's shape and class, absent coordinates and a call with
%   no output asked for. Raises an error at the first failed check.
  f = str2func(name);

  one = 0.25;
  refusals = {
    % label, outputs asked for, inputs, end of the message
    'no input',                  1, {},                        'Too few input arguments.'
    'no input, no output',       0, {},                        'Too few input arguments.'
    'no input, two outputs',     2, {},                        'Too few input arguments.'
    'four inputs',               1, {one, one, one, one},      'Too many input arguments.'
    'four inputs, two outputs',  2, {one, one, one, one},      'Too many input arguments.'
    'four inputs, first single', 1, {single(1), one, one, one}, 'Too many input arguments.'
    'two outputs',               2, {one},                     'Too many output arguments.'
    'two outputs, input single', 2, {single(1)},               'Too many output arguments.'
    'input 1 single',            1, {single(1)},               'Input 1 must be a noncomplex double array.'
    'input 1 int8',              1, {int8(1)},                 'Input 1 must be a noncomplex double array.'
    'input 1 uint16',            1, {uint16(1)},               'Input 1 must be a noncomplex double array.'
    'input 1 int32',             1, {int32(1)},                'Input 1 must be a noncomplex double array.'
    'input 1 uint64',            1, {uint64(1)},               'Input 1 must be a noncomplex double array.'
    'input 1 logical',           1, {true},                    'Input 1 must be a noncomplex double array.'
    'input 1 char',              1, {'a'},                     'Input 1 must be a noncomplex double array.'
    'input 1 complex',           1, {complex(1, 0)},           'Input 1 must be a noncomplex double array.'
    'input 1 cell',              1, {{1}},                     'Input 1 must be a noncomplex double array.'
    'input 1 sparse logical',    1, {sparse(true)},            'Input 1 must be a noncomplex double array.'
    'input 1 sparse',            1, {sparse([1 0; 0 2])},      'Input 1 must be a full double array, not sparse.'
    'input 1 single, 2 char',    1, {single(1), 'a'},          'Input 1 must be a noncomplex double array.'
    'input 2 single',            1, {one, single(1)},          'Input 2 must be a noncomplex double array.'
    'input 2 uint8',             1, {one, uint8(1)},           'Input 2 must be a noncomplex double array.'
    'input 2 logical',           1, {one, false},              'Input 2 must be a noncomplex double array.'
    'input 2 char',              1, {one, 'b'},                'Input 2 must be a noncomplex double array.'
    'input 2 complex',           1, {one, 2i},                 'Input 2 must be a noncomplex double array.'
    'input 2 sparse',            1, {one, sparse(1)},          'Input 2 must be a full double array, not sparse.'
    'input 2 4x1 beside 1x4',    1, {zeros(1, 4), zeros(4, 1)}, 'Input 2 must be the same size as input 1.'
    'input 2 1x1 beside 2x2',    1, {zeros(2, 2), 0},          'Input 2 must be the same size as input 1.'
    'input 2 0x3 beside 0x0',    1, {[], zeros(0, 3)},         'Input 2 must be the same size as input 1.'
    'input 2 size, 3 single',    1, {zeros(2), 0, single(0)},  'Input 2 must be the same size as input 1.'
    'input 3 single',            1, {one, one, single(1)},     'Input 3 must be a noncomplex double array.'
    'input 3 int16',             1, {one, one, int16(1)},      'Input 3 must be a noncomplex double array.'
    'input 3 logical',           1, {one, one, true},          'Input 3 must be a noncomplex double array.'
    'input 3 char',              1, {one, one, 'c'},           'Input 3 must be a noncomplex double array.'
    'input 3 complex',           1, {one, one, 1 + 1i},        'Input 3 must be a noncomplex double array.'
    'input 3 sparse',            1, {one, one, sparse(1)},     'Input 3 must be a full double array, not sparse.'
    'input 3 3x2 beside 2x3',    1, {zeros(2, 3), zeros(2, 3), zeros(3, 2)}, 'Input 3 must be the same size as input 1.'
    'input 3 3x0 beside 0x3',    1, {zeros(0, 3), zeros(0, 3), zeros(3, 0)}, 'Input 3 must be the same size as input 1.'
  };
  for n = 1:rows(refusals)
    [label, nlhs, args, expected] = refusals{n, :};
    refused = false;
    message = '';
    try
      call_with_outputs(f, nlhs, args);
    catch err
      refused = true;
      message = err.message;
    end
    if ~refused
      error('%s, %s: the call was accepted', name, label);
    end
    % "<module>: " in front, from either form of the module.
    if ~strcmp(message, [name ': ' expected])
      error('%s, %s: message "%s", expected "%s: %s"', name, label, message, name, expected);
    end
  end

  % Output shape: input 1's rows by its trailing dimensions folded together.
  shapes = {
    [2 3 4], [2 12]
    [1 2 3 4], [1 24]
    [0 0], [0 0]
    [0 3], [0 3]
    [3 0], [3 0]
    [1 1], [1 1]
    [1 5], [1 5]
    [5 1], [5 1]
  };
  for n = 1:rows(shapes)
    [dims, expected] = shapes{n, :};
    x = reshape(0.1 * (1:prod(dims)), dims);
    variants = {{x}, {x, zeros(dims), zeros(dims)}, {x, zeros(expected), zeros(expected)}};
    for v = 1:numel(variants)
      out = f(variants{v}{:});
      what = sprintf('%s of input %s, variant %d', name, mat2str(dims), v);
      check(isequal(size(out), expected), [what ': size ' mat2str(size(out))]);
      check(strcmp(class(out), 'double'), [what ': class ' class(out)]);
      check(isreal(out) && ~issparse(out), [what ': not a real full array']);
    end
  end

  % Absent coordinates are 0; a call with no output asked for still answers.
  x = [0.3 -1.7 -0; 12.25 100.5 3.14];
  y = [42 0.5 -7.5; 0 9.75 -3.5];
  z = zeros(size(x));
  check(same_bits(f(x), f(x, z, z)), [name ': one input differs from (x, 0, 0)']);
  check(same_bits(f(x, y), f(x, y, z)), [name ': two inputs differ from (x, y, 0)']);
  f(x, y);
  check(same_bits(ans, f(x, y)), [name ': the answer without an output variable differs']);

  % Each element is the value of its own sample.
  x = [0.3 -1.7; 12.25 100.5; -0.5 7];
  y = [0.1 0.2; 0.3 0.4; 0.5 0.6];
  z = [-9 8.5; 1e-3 2; -0.25 0];
  all_at_once = f(x, y, z);
  for i = 1:numel(x)
    check(same_bits(all_at_once(i), f(x(i), y(i), z(i))), ...
          sprintf('%s: element %d differs from its own call', name, i));
  end
end

function call_with_outputs(f, nlhs, args)
  switch nlhs
    case 0
      f(args{:});
    case 1
      a = f(args{:});
    case 2
      [a, b] = f(args{:});
  end
end

function check(condition, what)
  if ~condition
    error('%s', what);
  end
end

function same = same_bits(a, b)
  same = isequal(size(a), size(b)) && all(typecast(a(:), 'uint64') == typecast(b(:), 'uint64'));
end
